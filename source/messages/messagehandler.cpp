#include "messages/messagehandler.h"

#include "core/log.h"
#include "log/logcategories.h"

namespace
{
std::unique_ptr<CMessageHandler> g_Handler;
} // namespace

const CString* CMessage::FindTextVariable(const char* key) const
{
  for (const STextVariable& variable : m_Variables)
    if (variable.key == key)
      return &variable.value;
  return nullptr;
}

CMessageHandler& CMessageHandler::Get()
{
  if (g_Handler == nullptr)
    g_Handler = std::make_unique<CMessageHandler>();
  return *g_Handler;
}

void CMessageHandler::DestroyInstance() { g_Handler.reset(); }

CMessageType& CMessageHandler::GetNullMessageType()
{
  static CMessageType nullType(NULL_MESSAGE_TYPE);
  return nullType;
}

CMessageType* CMessageHandler::FindMessageType(const CString& name)
{
  const auto found = m_Types.find(name);
  if (found != m_Types.end())
    return found->second.get();
  KLOG(LOG_ERROR) << "Failed to find message type: " << name << std::endl;
  return &GetNullMessageType();
}

CMessageType& CMessageHandler::AddMessageType(const CString& name)
{
  std::unique_ptr<CMessageType>& type = m_Types[name];
  if (type == nullptr)
    type = std::make_unique<CMessageType>(name);
  return *type;
}

void CMessageHandler::HandleMessage(const CMessage& message)
{
  if (!m_Enabled)
    return;
  if (m_Handled.size() >= MAX_HANDLED_MESSAGES)
    m_Handled.pop_front();
  m_Handled.push_back(message);
}
