// Whether the politics index (CPoliticsDataBase) takes its groups and choices from the definition files: only
// when the first database that fills it finds it empty (a test that fills it by hand keeps its own). A kind
// filled from a file starts with its null group, which marks the index as the files' own; it then goes with
// those databases at teardown.
#pragma once

// True when the index is empty or holds the files' groups.
bool ClaimPoliticsIndex();
// Destroys the index when it holds the files' groups.
void ReleasePoliticsIndex();
