// Fakes of the engine's ports and a test bench around one engine.
//
// Everything the engine does to the outside world lands in one log, one line
// per call, so a scenario compares a single list of lines. Keys and mouse
// events synthesized through the fake input go back through the engine's hook
// entries at once, as the system does with real synthetic input, so re-entry
// shows up here too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/v_def.h"
#include "engine/vo_def.h"
#include "tests/engine/fake_mysz.h"
#include "tests/wspolne/rekordy.h"
#include "engine/vo_rozk.h"

// Verdicts print as P (pass) and S (swallow) in failure messages.
inline void PrintTo(TWerdykt w, std::ostream* os) { *os << (w == TWerdykt::Przepusc ? "P" : "S"); }

namespace vorn::test {

// Runs a real engine against one object that plays all of its ports, so that a test can set what
// the system reports, send input and read back what the engine did. Input enters through the
// bench's own key and mouse methods, goes to the engine's hook entries and comes back as calls on
// the port methods, which log it. Synthesized events re-enter the engine only while the matching
// hook flag is set. A test must start the bench before sending input, because starting loads the
// commands and arms the engine. Text is narrowed to ASCII for the log, with a question mark for
// each other code unit.
inline std::string Waskie(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Flags the system puts on injected low-level keyboard events.
inline constexpr std::uint32_t LlkhfExtended = 0x01;
// Set on each key that the fake input synthesizes and left off by default for keys from the
// "user", so the engine can see the same difference as on a real system.
inline constexpr std::uint32_t LlkhfInjected = 0x10;
// Releases carry this bit as well as the key-up message, both for user keys and for synthesized
// ones.
inline constexpr std::uint32_t LlkhfUp = 0x80;

// Being in the window map is what makes a window exist here; its handle is the map key.
struct TOkno {
  std::u16string klasa;
  std::u16string proces;  // what NazwaProcesuOkna reports
};

// The engine receives pointers to this very object as its ports, so a bench has to stay at its
// address and shouldn't be copied or moved.
class TStanowisko : public IInput, public IShell, public IWindows, public IClock, public IServices, public IPopup,
                    public IHost {
 public:
  TStanowisko() : silnik(Porty()) { silnik.UstawSciezkeProgramu(u"C:\\Vorn\\Vorn.exe"); }

  // The same pointer fills all seven places; each converts to the interface that its position in
  // TPorty asks for, so the order of the fields doesn't matter here.
  TPorty Porty() { return TPorty{this, this, this, this, this, this, this}; }

  // Loads and arms as the program does at start-up; the log starts empty.
  void StartDane(TWszystkieDane dane) {
    // Data has to be in place before arming, since arming acts on the loaded configuration.
    silnik.Zaladuj(std::move(dane));
    silnik.Uzbroj();
    // Removes whatever loading and arming logged, such as the hook installation, so tests see only
    // the lines of their own steps.
    log.clear();
  }
  void Start(TPolecenia pol, std::u16string pwd = {}) {
    TWszystkieDane d;
    d.Pol = std::move(pol);
    d.konf.pwd_Pwd = std::move(pwd);
    StartDane(std::move(d));
  }

  // ---- input from the "user"
  TWerdykt Klawisz(bool down, std::uint32_t vk, std::uint32_t scan = 0, std::uintptr_t extra = 0,
                   std::uint32_t flags = 0) {
    return silnik.HookKlawiatury(down ? WmKeyDown : WmKeyUp, vk, scan, flags | (down ? 0 : LlkhfUp), extra);
  }
  TWerdykt Mysz(std::uint32_t msg, std::int32_t wheel = 0, std::uintptr_t extra = 0) {
    // The wheel amount travels in the upper 16 bits of the mouse data. It is made unsigned before
    // the shift so that negative amounts are well defined: -120 becomes 0xFF880000.
    return silnik.HookMyszy(msg, static_cast<std::uint32_t>(wheel) << 16, extra);
  }

  // ---- state the fakes report
  std::vector<std::string> log;
  // Added after the hook call returns, so verdicts of nested keys stand before that of the key
  // that caused them, the reverse of the order in the log.
  std::vector<std::string> syntetyczneWerdykty;  // "+67 P" for each synthesized key that went through the hook
  bool hakKlawiatury = false;
  bool hakMyszy = false;
  std::map<std::uint32_t, std::int16_t> stanKlawiszy;
  TPoint kursor{100, 200};
  // Time stands still unless a test sets it or the engine waits, which keeps every run repeatable.
  std::uint32_t teraz = 1000000;
  std::uint32_t ostatnieWejscie = 1000000;
  int jasnosc = 50;
  bool wygaszacz = false;
  bool programAktywny = false;
  bool maskaIP = false;
  std::map<TUchwyt, TOkno> okna;
  std::map<std::u16string, int> pliki;  // files that can be opened: path -> identity
  std::intptr_t odpowiedzWinampa = 0;  // answer to the playing-state query
  // Zero stands for no foreground window.
  TUchwyt pierwszyPlan = 0;
  std::map<TUchwyt, TUmiejscowienie> umiejscowienia;
  std::vector<TProstokat> monitory;
  std::optional<TWszystkieDane> plikDanych;  // what the next reload reads
  int instalacjeHakow = 0;
  std::vector<int> glebokosci;          // the nesting depth carried by each synthesized key
  std::function<void()> poKlawiszu;     // runs after each synthesized key has gone through the hook

  // Members are constructed in order of declaration, so the log and the state fields above exist
  // before the engine's constructor receives the ports.
  TSilnik silnik;

  // ---- IInput
  void SendKey(std::uint8_t vk, bool extended, bool up, std::uintptr_t tag) override {
    const std::string opis = (up ? "-" : "+") + std::to_string(vk) + (extended ? "e" : "");
    // Logged before the re-entry below, so an outer key precedes the keys that it triggers.
    log.push_back(opis);
    glebokosci.push_back(GlebokoscWejscia(tag));
    // Without a keyboard hook the key is logged but reaches no trigger, and neither a verdict nor
    // the callback follows.
    if (!hakKlawiatury) return;
    const std::uint32_t flags = LlkhfInjected | (extended ? LlkhfExtended : 0) | (up ? LlkhfUp : 0);
    // The scan code comes back as 0, which is why tests with nested keys define their triggers
    // with scan code 0.
    const TWerdykt w = silnik.HookKlawiatury(up ? WmKeyUp : WmKeyDown, vk, 0, flags, tag);
    syntetyczneWerdykty.push_back(opis + (w == TWerdykt::Przepusc ? " P" : " S"));
    if (poKlawiszu) poKlawiszu();
  }
  void SendMouse(std::uint32_t flags, std::int32_t x, std::int32_t y, std::int32_t data, std::uintptr_t tag) override {
    log.push_back("mouse " + std::to_string(flags) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(data));
    if (!hakMyszy) return;
    const std::uint32_t msg = KomunikatZdarzeniaMyszy(flags);
    // Zero means that these event flags have no hook message, so there is nothing to feed back.
    if (msg == 0) return;
    silnik.HookMyszy(msg, static_cast<std::uint32_t>(data) << 16, tag);
  }
  TPoint CursorPos() override { return kursor; }
  void SetCursorPos(TPoint pt) override {
    log.push_back("cursor " + std::to_string(pt.X) + "," + std::to_string(pt.Y));
    // Later events and queries must see the new position. Moving the cursor this way doesn't pass
    // through the mouse hook.
    kursor = pt;
  }
  std::int16_t KeyState(std::uint32_t vk) override {
    const auto it = stanKlawiszy.find(vk);
    // A key that no test has set reads as 0, neither down nor toggled.
    return it == stanKlawiszy.end() ? 0 : it->second;
  }

  // ---- IShell
  bool Open(const std::u16string& path, bool ownerDesktop) override {
    log.push_back("open " + Waskie(path) + (ownerDesktop ? " (desktop)" : "") + (kolejkaPelna ? " dropped" : ""));
    // A dropped start is still logged, marked "dropped", so tests can tell a refused attempt from
    // none at all.
    return !kolejkaPelna;
  }
  bool kolejkaPelna = false;  // Open drops every start

  // ---- IWindows
  TUchwyt FindTopWindow(const std::u16string& klasa) override {
    // The map is ordered by handle, so of several windows of the class the one with the lowest
    // handle is returned.
    for (const auto& [h, o] : okna)
      if (o.klasa == klasa) return h;
    return 0;
  }
  std::vector<TUchwyt> TopWindowsOfClass(const std::u16string& klasa) override {
    std::vector<TUchwyt> out;
    for (const auto& [h, o] : okna)
      if (o.klasa == klasa) out.push_back(h);
    return out;
  }
  std::intptr_t Send(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
    log.push_back("send " + std::to_string(h) + " " + std::to_string(msg) + " " + std::to_string(w) + " " +
                  std::to_string(l));
    // Just the one query message gets the prepared answer; other messages get 0.
    return msg == WmUser ? odpowiedzWinampa : 0;
  }
  bool Post(TUchwyt h, std::uint32_t msg, std::uintptr_t w, std::intptr_t l) override {
    log.push_back("post " + std::to_string(h) + " " + std::to_string(msg) + " " + std::to_string(w) + " " +
                  std::to_string(l));
    return true;
  }
  bool IsWindow(TUchwyt h) override { return okna.count(h) != 0; }
  void SendCopyData(TUchwyt h, const TKeyCopyData& r) override {
    log.push_back("copy " + std::to_string(h) + " " + std::to_string(r.Key.vkCode) + " " +
                  std::to_string(r.Key.ScanCode) + " " + std::to_string(r.flags) + " " + (r.down ? "1" : "0"));
  }
  // Raw bytes would be unreadable as log text, so they are kept apart from the log, together with
  // their target.
  void SendHistoria(TUchwyt h, const std::vector<std::uint8_t>& dane) override { historie.emplace_back(h, dane); }
  std::vector<std::pair<TUchwyt, std::vector<std::uint8_t>>> historie;  // what SendHistoria sent
  TUchwyt Foreground() override { return pierwszyPlan; }
  bool GetPlacement(TUchwyt h, TUmiejscowienie& out) override {
    const auto it = umiejscowienia.find(h);
    // An unknown window fails and leaves the output untouched.
    if (it == umiejscowienia.end()) return false;
    out = it->second;
    return true;
  }
  bool SetPlacement(TUchwyt h, const TUmiejscowienie& p) override {
    log.push_back("placement " + std::to_string(p.showCmd) + " " + std::to_string(p.normal.Left) + "," +
                  std::to_string(p.normal.Top) + "," + std::to_string(p.normal.Right) + "," +
                  std::to_string(p.normal.Bottom));
    // Stored so that the next read returns what was written, as when a window is resized twice in
    // a row.
    umiejscowienia[h] = p;
    return true;
  }
  std::vector<TProstokat> MonitorWorkAreas() override { return monitory; }

  // ---- IClock
  std::uint32_t TickCount() override { return teraz; }
  std::uint32_t LastInputTick() override { return ostatnieWejscie; }
  void Wait(std::uint32_t ms) override {
    log.push_back("wait " + std::to_string(ms));
    // Moves the fake clock on instead of sleeping.
    teraz += ms;
  }

  // ---- IServices
  void SterujCD(const std::u16string& naped, TCDCommand cmd) override {
    log.push_back("cd " + Waskie(naped) + " " + std::to_string(cmd));
  }
  int PodajJasnosc() override { return jasnosc; }
  void UstawJasnosc(int v) override {
    log.push_back("brightness " + std::to_string(v));
    // The written value is what the next read returns, so relative changes add up across calls.
    jasnosc = v;
  }
  void UstawTekstSchowka(const std::u16string& t) override { log.push_back("clipboard " + Waskie(t)); }
  std::u16string NazwaProcesuOkna(TUchwyt h) override {
    const auto it = okna.find(h);
    return it == okna.end() ? std::u16string() : it->second.proces;
  }
  bool CzyProgramAktywny(const std::u16string& sciezka) override {
    log.push_back("program? " + Waskie(sciezka));
    return programAktywny;
  }
  std::optional<bool> TenSamPlik(const std::u16string& a, const std::u16string& b) override {
    const auto ia = pliki.find(a), ib = pliki.find(b);
    // If either path isn't listed, the answer is "can't tell", which callers must keep apart from
    // "different files".
    if (ia == pliki.end() || ib == pliki.end()) return std::nullopt;
    return ia->second == ib->second;
  }
  bool CzyWygaszaczPracuje() override { return wygaszacz; }
  bool SprawdzMaskeIP(const std::u16string& maska, const std::u16string& wartosc, bool neg) override {
    log.push_back("ip? " + Waskie(maska) + " " + Waskie(wartosc) + (neg ? " neg" : ""));
    return maskaIP;
  }

  // ---- IPopup
  void PokazObrazek(const std::u16string& plik, const TUstOkienka& ust, bool uzytkownika) override {
    log.push_back("picture " + Waskie(plik) + " " + std::to_string(ust.CzasWysw) + (uzytkownika ? " user" : ""));
  }
  void PokazNapis(const std::u16string& tekst, TColor tlo, TColor litery, const TUstOkienka& ust,
                  bool uzytkownika) override {
    log.push_back("text " + Waskie(tekst) + " " + std::to_string(tlo) + " " + std::to_string(litery) + " " +
                  std::to_string(ust.CzasWysw) + (uzytkownika ? " user" : ""));
  }
  void PokazIkone(const std::u16string& nazwa) override { log.push_back("icon " + Waskie(nazwa)); }
  void UkryjOkienko() override { log.push_back("hide"); }

  // ---- IHost
  void ZalozHooki(bool mysz) override {
    hakKlawiatury = true;
    // Mouse events re-enter the engine only if this installation asked for the mouse hook.
    hakMyszy = mysz;
    ++instalacjeHakow;
    log.push_back(mysz ? "hooks keyboard+mouse" : "hooks keyboard");
  }
  void ZdejmijHooki() override {
    hakKlawiatury = hakMyszy = false;
    log.push_back("unhook");
  }
  void UruchomIdle() override { log.push_back("idle start"); }
  void ZatrzymajIdle() override { log.push_back("idle stop"); }
  void WczytajDane(TWszystkieDane& dane) override {
    log.push_back("load");
    // With no file prepared, the caller's data stays as it was. The data is copied, so several
    // reloads can read the same file.
    if (plikDanych) dane = *plikDanych;
  }
};

inline const char* Werdykt(TWerdykt w) { return w == TWerdykt::Przepusc ? "P" : "S"; }

}  // namespace vorn::test
