// The engine's ports as the Windows system provides them (vo_porty_win.cpp).
// Every call comes from the engine's main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/vo_def.h"

// The longest wait for an answer of another program's window (IWindows::Send).
inline constexpr unsigned CzasOdpowiedziOknaMs = 100;

class TInputWin final : public IInput {
 public:
  void SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) override;
  void SendMouse(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t data, std::uintptr_t tag) override;
  TPoint CursorPos() override;
  void SetCursorPos(TPoint pt) override;
  std::int16_t KeyState(std::uint32_t vk) override;
};

// Programs and documents start in the order asked, each on a thread of its own
// with COM in a single-threaded apartment (the shell's handlers of documents
// and addresses may need it). A start may take far longer than the system
// grants a hook, so Open only queues it and returns. A start that has not
// returned after a few seconds no longer holds those behind it; a few such
// starts may hang at once, and beyond them the queue waits, up to its cap.
struct TLimityPowloki {
  unsigned czasStartuMs = 3000;      // a start that takes longer lets the next one go
  std::size_t maksZawieszonych = 4;  // starts left running past their time, at most
  std::size_t maksKolejki = 32;      // starts waiting, at most; Open drops more
};

class TShellWin final : public IShell {
 public:
  // What one start does on its thread; the system's ShellExecute by default.
  using TStart = void (*)(void* wlasciciel, const std::u16string& path);

  explicit TShellWin(TStart start = nullptr, TLimityPowloki limity = {});
  // Lets the worker finish the queued starts, waiting a few seconds at most.
  ~TShellWin() override;
  TShellWin(const TShellWin&) = delete;
  TShellWin& operator=(const TShellWin&) = delete;

  bool Open(const std::u16string& path, bool ownerDesktop) override;

 private:
  struct TStan;
  std::shared_ptr<TStan> stan_;  // shared with the worker, which may outlive a shutdown that gave up waiting
};

class TWindowsWin final : public IWindows {
 public:
  TUchwyt FindTopWindow(const std::u16string& className) override;
  std::vector<TUchwyt> TopWindowsOfClass(const std::u16string& className) override;
  std::intptr_t Send(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
  bool Post(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override;
  bool IsWindow(TUchwyt h) override;
  void SendCopyData(TUchwyt h, const TKeyCopyData& record) override;
  void SendHistoria(TUchwyt h, const std::vector<std::uint8_t>& dane) override;
  TUchwyt Foreground() override;
  bool GetPlacement(TUchwyt h, TUmiejscowienie& out) override;
  bool SetPlacement(TUchwyt h, const TUmiejscowienie& p) override;
  std::vector<TProstokat> MonitorWorkAreas() override;
};

class TClockWin final : public IClock {
 public:
  std::uint32_t TickCount() override;
  std::uint32_t LastInputTick() override;
  void Wait(std::uint32_t ms) override;
};
