// TChoice and CChoice: a set of options (COptionObservable) of which one or several are selected. The choice
// follows each option as its observer, keeps a single choice to one selected option and tells its own
// CChoiceObserver list after every change. It does not own its options. T is the option class.
#pragma once

#include "core/list.h"
#include "core/log.h"
#include "core/observable.h"
#include "gui/observers.h"

template <typename T> class TChoice;

template <typename T> class CChoiceClassObservable
{
};

template <typename T> class CChoiceObserver
{
public:
  virtual ~CChoiceObserver() = default;
  virtual void OnChoiceChanged(TChoice<T>* choice) = 0;
};

template <typename T> class TChoice : public TObservable<CChoiceObserver<T>, CChoiceClassObservable<T>>
{
public:
  using Node = typename CList<T*>::Node;

  // The relayout flags are the list boxes'; the choice passes them by.
  virtual void AddOption(T* option, bool relayout) = 0;
  virtual void AddOptionFront(T* option, bool relayout) = 0;
  // position is a node of the options.
  virtual void InsertOptionBefore(T* option, Node* position, bool relayout) = 0;
  // At the end when position is null.
  virtual void InsertOptionAfter(T* option, Node* position, bool relayout) = 0;
  // Whether the choice was among the option's observers; it leaves them either way.
  virtual bool RemoveOption(T* option, bool relayout) = 0;
  virtual void RemoveAllOptions() = 0;
  virtual int32_t GetOptionCount() const = 0;
  virtual CList<T*>& GetOptions() = 0;
  virtual const CList<T*>& GetOptionsConst() const = 0;
  // The selected options in the options' order, in a list the choice keeps and rebuilds on every call.
  virtual const CList<T*>& GetSelectedOptions() = 0;
  // False, with one line and nothing changed, while two or more options are selected.
  virtual bool SetSingleChoice(bool single) = 0;
  virtual bool IsSingleChoice() const = 0;
};

template <typename T> class CChoice : public TChoice<T>, public COptionObserver
{
public:
  using Node = typename TChoice<T>::Node;

  CChoice() = default;
  CChoice(const CChoice&) = delete;
  CChoice& operator=(const CChoice&) = delete;
  // The options must have gone or been detached first: the choice does not leave their observer lists.
  ~CChoice() override = default;

  void AddObserver(CChoiceObserver<T>* observer) override { m_Observable.AddObserver(observer); }
  bool RemoveObserver(CChoiceObserver<T>* observer) override { return m_Observable.RemoveObserver(observer); }
  CChoiceClassObservable<T>* GetClassObservable() override { return nullptr; }

  // An option the choice holds already is not added again: a second registration would report each of its
  // selections twice.
  void AddOption(T* option, bool) override
  {
    if (Holds(option))
      return;
    m_Options.Append(option);
    Follow(option);
  }
  void AddOptionFront(T* option, bool) override
  {
    if (Holds(option))
      return;
    m_Options.AddHead(option);
    Follow(option);
  }
  void InsertOptionBefore(T* option, Node* position, bool) override
  {
    if (Holds(option))
      return;
    m_Options.InsertBefore(option, position);
    Follow(option);
  }
  void InsertOptionAfter(T* option, Node* position, bool) override
  {
    if (Holds(option))
      return;
    if (position == nullptr)
      m_Options.Append(option);
    else
      m_Options.InsertAfter(option, position);
    Follow(option);
  }
  bool RemoveOption(T* option, bool) override
  {
    m_Options.Remove(option);
    return option != nullptr && option->RemoveObserver(this);
  }
  void RemoveAllOptions() override
  {
    for (T* option : m_Options)
      option->RemoveObserver(this);
    m_Options.RemoveAll();
  }
  // The option of position and every later one leave the choice.
  void RemoveOptionsFrom(Node* position)
  {
    for (Node* node = position; node != nullptr;)
    {
      Node* next = node->next;
      node->value->RemoveObserver(this);
      m_Options.RemoveAt(node);
      node = next;
    }
  }
  int32_t GetOptionCount() const override { return m_Options.GetSize(); }
  CList<T*>& GetOptions() override { return m_Options; }
  const CList<T*>& GetOptionsConst() const override { return m_Options; }
  const CList<T*>& GetSelectedOptions() override
  {
    m_Selected.RemoveAll();
    for (T* option : m_Options)
      if (option->IsSelected())
        m_Selected.Append(option);
    return m_Selected;
  }
  bool SetSingleChoice(bool single) override
  {
    if (GetSelectedOptions().GetSize() >= 2)
    {
      KLOG(LOG_KESTREL_ERROR) << "Error: Single Choice set while multiple choices selected." << std::endl;
      return false;
    }
    m_SingleChoice = single;
    return true;
  }
  bool IsSingleChoice() const override { return m_SingleChoice; }

  // A single choice clears the others quietly; the choice's observers hear of every change.
  void OnSelected(COptionObservable* selected) override
  {
    if (m_SingleChoice)
    {
      for (T* option : m_Options)
        if (static_cast<COptionObservable*>(option) != selected)
          option->SetSelected(false);
      selected->SetSelected(true);
    }
    NotifyChanged();
  }
  void OnDeselected(COptionObservable*) override { NotifyChanged(); }

private:
  bool Holds(T* option) const { return option == nullptr || m_Options.Contains(option); }
  void Follow(T* option) { option->AddObserver(this); }
  void NotifyChanged()
  {
    m_Observable.Notify([this](CChoiceObserver<T>* observer) { observer->OnChoiceChanged(this); });
  }

  CList<T*> m_Options;
  CList<T*> m_Selected;
  bool m_SingleChoice = false;
  CObservable<CChoiceObserver<T>, CChoiceClassObservable<T>> m_Observable;
};
