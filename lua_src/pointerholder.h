// The holder of a game object handed to a script by plain pointer. The binding keeps a holder of up to 32 bytes
// inside the script's object and takes a larger one from the heap; its own holder of a plain pointer takes 48
// (the pointer twice, the dynamic class and the object's dynamic address), so every object a script is given
// cost a heap block, and its collection a wait for that block. This one keeps the pointer and the dynamic class
// and works the dynamic address out again when asked, which gives the same address for as long as the object
// lives: it fits in the script's object. Every file that builds on the binding is compiled with this header
// first (CMakeLists.txt), so that no file makes the wider holder for the same pointer type.
#pragma once

// The holder header leans on these without naming them.
#include <boost/mpl/bool.hpp>
#include <luabind/config.hpp>
#include <luabind/detail/instance_holder.hpp>

#include <type_traits>
#include <utility>

namespace luabind::detail
{
template <class T>
class pointer_holder<T*, void const> : public instance_holder
{
public:
  pointer_holder(T* p, class_id dynamic_id, void* /*dynamic_ptr: worked out again*/)
      : instance_holder(check_const_pointer(false ? p : 0)), m_dynamic_id(dynamic_id), m_p(p)
  {
    // The room the binding keeps for a holder inside its object.
    static_assert(sizeof(pointer_holder) <= 32);
  }

  std::pair<void*, int> get(cast_graph const& casts, class_id target) const override
  {
    if (target == registered_class<T*>::id)
      return std::pair<void*, int>(&m_p, 0);
    void* naked = const_cast<void*>(static_cast<void const*>(m_p));
    if (naked == nullptr)
      return std::pair<void*, int>(nullptr, 0);
    return casts.cast(naked, static_class_id(false ? m_p : 0), target, m_dynamic_id, DynamicAddress());
  }

  // A plain pointer carries no ownership to hand over: this throws, as the binding's own holder does.
  void release() override { release_ownership(m_p); }

private:
  void const* DynamicAddress() const
  {
    if constexpr (std::is_polymorphic_v<T>)
      return dynamic_cast<void const*>(m_p);
    else
      return m_p;
  }

  class_id m_dynamic_id;
  mutable T* m_p;
};
} // namespace luabind::detail
