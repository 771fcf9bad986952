// A web server of a test's own on the loopback: it answers one request with a body and keeps the request line.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

// A TCP socket of the loopback bound to a port nobody holds; listening unless refused.
inline int OpenSocket(uint16_t& port, bool listening)
{
  const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  if (listening)
    listen(handle, 1);
  return handle;
}

// Answers one request with the body and keeps its request line.
class OneAnswerServer
{
public:
  explicit OneAnswerServer(std::string body) : m_Body(std::move(body))
  {
    m_Socket = OpenSocket(m_Port, true);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~OneAnswerServer()
  {
    m_Thread.join();
    close(m_Socket);
  }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
  // Known once the client has its answer.
  const std::string& GetRequestLine() const { return m_RequestLine; }

private:
  void Serve()
  {
    const int client = accept(m_Socket, nullptr, nullptr);
    if (client < 0)
      return;
    std::string request;
    char chunk[512];
    while (request.find("\r\n\r\n") == std::string::npos)
    {
      const ssize_t count = recv(client, chunk, sizeof chunk, 0);
      if (count <= 0)
        break;
      request.append(chunk, static_cast<size_t>(count));
    }
    m_RequestLine = request.substr(0, request.find("\r\n"));
    const std::string answer =
        "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_Body.size()) + "\r\nConnection: close\r\n\r\n" + m_Body;
    send(client, answer.data(), answer.size(), 0);
    close(client);
  }

  std::string m_Body;
  uint16_t m_Port = 0;
  int m_Socket = -1;
  std::string m_RequestLine;
  std::thread m_Thread;
};
