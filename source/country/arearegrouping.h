// The areas regrouped once for a run of tag changes: while a deferral lives, CCountry::ChangeTag leaves the areas
// to it, and the last deferral to go regroups them (owner areas, then allied and supplier areas).
#pragma once

class CDeferredAreaRegrouping
{
public:
  CDeferredAreaRegrouping();
  ~CDeferredAreaRegrouping();
  CDeferredAreaRegrouping(const CDeferredAreaRegrouping&) = delete;
  CDeferredAreaRegrouping& operator=(const CDeferredAreaRegrouping&) = delete;
};
