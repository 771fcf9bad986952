// A whole message of 50 MB from a server to its client over the loopback, both endpoints pumped in turn on one
// thread as the large-file transfer pumps its endpoint once a frame (goal: above 100 MB/s). Bytes per second
// are of the payload.
#include "net/hostaddress.h"
#include "net/tcpsocket.h"
#include "posix/socketlayer.h"
#include "system/sockets.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr uint32_t MESSAGE_SIZE = 50u * 1000u * 1000u;

void BM_LoopbackTransfer(benchmark::State& state)
{
  SetSockets(GetPosixSockets());
  uint32_t loopback = 0;
  ResolveAddress("127.0.0.1", loopback);
  CByteBlob payload;
  payload.Resize(MESSAGE_SIZE);
  for (uint32_t i = 0; i < MESSAGE_SIZE; ++i)
    payload.GetData()[i] = static_cast<uint8_t>(i * 31u + 7u);
  for (auto _ : state)
  {
    CTcpServer server(0);
    server.Open();
    CTcpClient client(loopback, 2, server.GetListeningPort());
    client.Open();
    auto blob = std::make_unique<CByteBlob>(payload);
    while (!server.Send(blob, 2))
    {
      server.Poll();
      client.Poll();
    }
    const CByteBlob* received = nullptr;
    while (received == nullptr)
    {
      server.Poll();
      client.Poll();
      received = client.TakeMessage();
    }
    if (received->GetSize() != MESSAGE_SIZE)
      state.SkipWithError("the message came short");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * MESSAGE_SIZE);
  SetSockets(nullptr);
}
BENCHMARK(BM_LoopbackTransfer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace
