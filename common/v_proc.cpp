/*
 * Turns the fields of a command, condition or action record into one-line captions and maps
 * enumeration values to display texts through constant tables. The enumeration tables are indexed
 * by ordinal, so a new enumerator needs a new entry in the same position. OpisPolecenia,
 * OpisWarunku and OpisRozkazu switch on the record's kind and assemble the text from small
 * helpers, while enumeration fields go through TekstWyliczenia, which picks the table by type and
 * leaves the bounds check to TekstZTabeli. Key names are spread into a 256-entry array at compile
 * time, and the list of named codes is derived from it.
 */
#include "common/v_proc.h"

#include <array>
#include <cstddef>

namespace {

using Tabela = std::span<const std::u16string_view>;

// ---------------------------------------------------------------- markers

// "?0" to "?255" for the kind views: a kind outside its table still needs a
// name that lives as long as the program.
struct TZnaczniki {
  // Five units per value hold the question mark, at most three digits and a closing zero, which is
  // the exact fit for 255.
  char16_t z[256][5]{};
  std::uint8_t dl[256]{};
  constexpr TZnaczniki() {
    for (int i = 0; i < 256; ++i) {
      char16_t cyfry[3]{};
      int n = 0;
      int v = i;
      // Digits come out lowest first. The test stands at the end so that 0 still yields one digit
      // and becomes "?0".
      do {
        cyfry[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
      } while (v != 0);
      z[i][0] = u'?';
      // Puts the digits back in reading order behind the question mark: 17 leaves 7 and 1 in cyfry
      // with n = 2, so z[17] reads "?17" and dl[17] is 3.
      for (int j = 0; j < n; ++j) z[i][1 + j] = cyfry[n - 1 - j];
      dl[i] = static_cast<std::uint8_t>(n + 1);
    }
  }
};
constexpr TZnaczniki Znaczniki;

std::u16string_view Znacznik(std::uint8_t v) { return {Znaczniki.z[v], Znaczniki.dl[v]}; }

// Gives views instead of strings, so nothing is allocated and callers may keep the result; both
// the table entries and the markers are static. With the eight trigger kinds, value 7 gives
// "Interval" and value 8 gives "?8".
std::u16string_view NazwaZTabeli(Tabela t, std::uint8_t v) { return v < t.size() ? t[v] : Znacznik(v); }
std::u16string_view OpisZTabeli(Tabela t, std::uint8_t v) { return v < t.size() ? t[v] : std::u16string_view{}; }

// ---------------------------------------------------------------- kinds

constexpr std::u16string_view NazwyKlawiszy[] = {
    u"Key", u"VornMsg", u"Procedure", u"Comment", u"Mouse", u"Event", u"UserIdle", u"Interval",
};
// Read with the same index as NazwyKlawiszy, so the two lists must be kept in step; the asserts
// below compare lengths only, and a swapped pair would still compile.
constexpr std::u16string_view OpisyKlawiszy[] = {
    u"Polecenie wywo\u0142a przyci\u015Bni\u0119cie ustawionego klawisza.",
    u"Polecenie wywo\u0142a przes\u0142anie komunikatu o podanym numerze z programu VornMsg.",
    u"Definiuje grupe warunk\u00F3w i rozkaz\u00F3w kt\u00F3re mog\u0105 by\u0107 wywo\u0142ane jako rozkaz z innego polecenia.",
    u"Komentarz. Nie robi nic",
    u"Polecenie wywo\u0142a okre\u015Blona akcja myszki.",
    u"Wywo\u0142ywane przy wyst\u0105pieniu danego zdarzenia.",
    u"Wywo\u0142ane przy zadanej bezczynno\u015Bci u\u017Cytkownika.",
    u"Wywo\u0142ywane co zadan\u0105 ilo\u015B\u0107 sekund.",
};

constexpr std::u16string_view NazwyWarunkow[] = {
    u"SysKeyDown", u"IfProgram", u"IfVar", u"IfCompBlocked", u"KeyDown", u"Maska IP", u"IfScreenSaverRunning",
};
constexpr std::u16string_view OpisyWarunkow[] = {
    u"warunek: klawisz specjalny odpowiada ustawionemu stanowi (puszczony/wci\u015Bni\u0119ty)",
    u"warunek: u\u017Cytkownik pracuje w zadanym programie (\u015Bcie\u017Cka do programu zawiera podany tekst)",
    u"warunek: por\u00F3wnanie warto\u015Bci zmiennej z zadan\u0105 daje logiczn\u0105 prawde",
    u"warunek: komputer jest (nie)zablokowany",
    u"warunek: klawisz jest wci\u015Bni\u0119ty",
    u"warunek: maska bie\u017C\u0105cego adresu IP pasuje do zdefiniowanej",
    u"warunek: pracuje wygaszacz ekranu",
};

constexpr std::u16string_view NazwyRozkazow[] = {
    u"MapKey",     u"MapSysKey",     u"Run",           u"Winamp2",         u"CallProc",
    u"CD",         u"Mouse",         u"ShowWindowBMP", u"HideWindowBMP",   u"SetVar",
    u"CompBlock",  u"UnblockKey",    u"SetClipboardText", u"WriteOnScreen", u"Delay",
    u"WindowToMonitor", u"MonitorBrightness", u"Spotify",
};
// The text for CallProc is two adjacent literals joined by the compiler. A comma between them
// would add an entry and shift each later description by one, which the length assert would catch.
constexpr std::u16string_view OpisyRozkazow[] = {
    u"Emuluje wci\u015Bni\u0119cie dowolnego przycisku.",
    u"Emuluje wci\u015Bni\u0119cie przycisku specjalnego.",
    u"Uruchamia dany program/plik/polecenie.",
    u"Wysy\u0142a komende do Winampa (v2 i kompatybilne)",
    u"Wykonuje polecenia (i sprawdza warunki) z procedury o podanej nazwie, tak jakby by\u0142y one zapisane "
    u"bezpo\u015Brednio w tym poleceniu.",
    u"Otwiera/zamyka czytnik CD.",
    u"Emuluje prac\u0119 myszki.",
    u"Pokazuje okno na ekranie.",
    u"Ukrywa okno.",
    u"Ustawia warto\u015B\u0107 zmiennej. Warto\u015B\u0107 tej zmiennej mozna potem sprawdza\u0107 w warunkach.",
    u"Blokuje komputer. Odblokowanie polega na wpisaniu has\u0142a ustawionego w zak\u0142adce \"konfiguracja\".",
    u"Odblokowuje klawisz/przycisk - jego wci\u015Bni\u0119cie nie jest maskowane w systemie.",
    u"Ustawia tekst w schowku.",
    u"Pisze tekst w okienku",
    u"Przerywa wykonanie skryptu na zadany czas.",
    u"Rozszerza okno na kolejny monitor.",
    u"Modyfikuje jasno\u015B\u0107 ekran\u00F3w",
    u"Steruje odtwarzaniem w Spotify",
};

// Stops the build when an enumeration and its table differ in length. Without this, too short a
// table would show the highest known values as markers, as if they came from a newer file.
static_assert(std::size(NazwyKlawiszy) == LiczbaWartosci<TTypKlawisza>);
static_assert(std::size(OpisyKlawiszy) == LiczbaWartosci<TTypKlawisza>);
static_assert(std::size(NazwyWarunkow) == LiczbaWartosci<TTypWarunku>);
static_assert(std::size(OpisyWarunkow) == LiczbaWartosci<TTypWarunku>);
static_assert(std::size(NazwyRozkazow) == LiczbaWartosci<TTypRozkazu>);
static_assert(std::size(OpisyRozkazow) == LiczbaWartosci<TTypRozkazu>);

// ---------------------------------------------------------------- enumerations

constexpr std::u16string_view TekstyCD[] = {u"Otw\u00F3rz", u"Zamknij", u"Otw\u00F3rz/Zamknij"};
constexpr std::u16string_view TekstyOperMapKey[] = {u"Automatycznie", u"Wci\u015Bnij i pu\u015B\u0107", u"Wci\u015Bnij", u"Pu\u015B\u0107"};
constexpr std::u16string_view TekstyKeySpec[] = {u"LCtrl", u"RCtrl", u"LAlt", u"RAlt", u"LShift", u"RShift"};
constexpr std::u16string_view TekstyKeyDown[] = {
    u"LCtrl", u"RCtrl", u"LAlt", u"RAlt", u"LShift", u"RShift",
    u"LWin",  u"RWin",  u"Apps", u"CapsLock", u"NumLock", u"ScrollLock",
};
// The order differs from TekstyMouseRozk: ordinal 3 is "Wheel - forward" here and "Move" there, so
// a value of one enumeration must not be looked up in the other's table.
constexpr std::u16string_view TekstyKeyMouse[] = {
    u"LButton", u"MButton", u"RButton", u"Wheel - forward", u"Wheel - backward", u"Move",
};
// "Whell" is the text users know from their lists; it is not corrected.
constexpr std::u16string_view TekstyMouseRozk[] = {u"LButton", u"MButton", u"RButton", u"Move", u"Whell", u"MoveAbsolute"};
constexpr std::u16string_view TekstyWinamp2[] = {
    u"Prev",          u"Next",          u"Play",          u"Pause",    u"Stop",     u"FadeOutStop", u"StopAfterCurr",
    u"FastForward5s", u"FastRewind5s",  u"RaiseVol",      u"LowerVol", u"CloseWinamp", u"PlayAudioCD", u"PlayPause",
};
constexpr std::u16string_view TekstyOkienkaH[] = {u"Lewo", u"\u015Arodek", u"Prawo"};
constexpr std::u16string_view TekstyOkienkaV[] = {u"G\u00F3ra", u"\u015Arodek", u"D\u00F3\u0142"};
constexpr std::u16string_view TekstyPorownania[] = {u"==", u"!=", u"<", u"<=", u">", u">="};
constexpr std::u16string_view NazwyZdarzen[] = {
    u"OnProgInit", u"OnCompBlock", u"OnCompUnblock", u"OnScreenSaver_On", u"OnScreenSaver_Off",
};
constexpr std::u16string_view OpisyZdarzenTab[] = {
    u"Raz przy w\u0142\u0105czeniu programu Vorn.",
    u"Po zablokowaniu komputera poleceniem CompBlock.",
    u"Po odblokowaniu komputera.",
    u"Przy uruchamianiu wygaszacza ekranu.",
    u"Przy zamkni\u0119ciu wygaszacza ekranu.",
};
constexpr std::u16string_view TekstyWindowToMonitor[] = {u"ResizeCurrent", u"ResizeLeft", u"ResizeRight", u"MaximizeMain"};
constexpr std::u16string_view TekstySpotify[] = {u"Play", u"Pause", u"PlayPause", u"Stop", u"Prev", u"Next"};

// The four tables from here on are indexed by a bool, false first. No enumeration backs them, so
// no assert guards their length, and code that indexes them directly relies on both entries being
// present.
constexpr std::u16string_view TekstyStanu[] = {u"puszczony", u"wci\u015Bni\u0119ty"};
constexpr std::u16string_view TekstyGdyZabl[] = {u"{gdyKompZabl: nie dzia\u0142a}", u"{gdyKompZabl: dzia\u0142a}"};
constexpr std::u16string_view TekstyIcb[] = {u"stan = odblokowany", u"stan = zablokowany"};
constexpr std::u16string_view TekstyJasn[] = {u"+/- Jasno\u015B\u0107", u"= Jasno\u015B\u0107"};

static_assert(std::size(TekstyCD) == LiczbaWartosci<TCDCommand>);
static_assert(std::size(TekstyOperMapKey) == LiczbaWartosci<TOperMapKey>);
static_assert(std::size(TekstyKeySpec) == LiczbaWartosci<TTypKeySpec>);
static_assert(std::size(TekstyKeyDown) == LiczbaWartosci<TTypKeyDown>);
static_assert(std::size(TekstyKeyMouse) == LiczbaWartosci<TKeyMouse>);
static_assert(std::size(TekstyMouseRozk) == LiczbaWartosci<TMouseRozk>);
static_assert(std::size(TekstyWinamp2) == LiczbaWartosci<TRozk_Winamp2>);
static_assert(std::size(TekstyOkienkaH) == LiczbaWartosci<TUstOkienkaH>);
static_assert(std::size(TekstyOkienkaV) == LiczbaWartosci<TUstOkienkaV>);
static_assert(std::size(TekstyPorownania) == LiczbaWartosci<TTypPorownania>);
static_assert(std::size(NazwyZdarzen) == LiczbaWartosci<TTypEventu>);
static_assert(std::size(OpisyZdarzenTab) == LiczbaWartosci<TTypEventu>);
static_assert(std::size(TekstyWindowToMonitor) == LiczbaWartosci<TWindowToMonitor>);
static_assert(std::size(TekstySpotify) == LiczbaWartosci<TSpotifySter>);

// ---------------------------------------------------------------- key names

constexpr std::u16string_view Cyfry = u"0123456789";
constexpr std::u16string_view Litery = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Names of the virtual-key constants without their prefix, by runs of codes.
// "SHIFT " and "SPACE " keep their trailing blank.
constexpr std::u16string_view Kody1[] = {u"LBUTTON", u"RBUTTON", u"CANCEL", u"MBUTTON", u"XBUTTON1", u"XBUTTON2"};
constexpr std::u16string_view Kody8[] = {u"BACK", u"TAB"};
constexpr std::u16string_view Kody12[] = {u"CLEAR", u"RETURN"};
constexpr std::u16string_view Kody16[] = {u"SHIFT ", u"CONTROL", u"MENU", u"PAUSE", u"CAPITAL", u"KANA"};
constexpr std::u16string_view Kody23[] = {u"JUNJA", u"FINAL", u"HANJA"};
constexpr std::u16string_view Kody27[] = {u"ESCAPE", u"CONVERT", u"NONCONVERT", u"ACCEPT", u"MODECHANGE", u"SPACE "};
constexpr std::u16string_view Kody33[] = {
    u"PRIOR",  u"NEXT",     u"END",     u"HOME",     u"LEFT",   u"UP",     u"RIGHT", u"DOWN",
    u"SELECT", u"PRINT",    u"EXECUTE", u"SNAPSHOT", u"INSERT", u"DELETE", u"HELP",
};
constexpr std::u16string_view Kody91[] = {u"LWIN", u"RWIN", u"APPS"};
constexpr std::u16string_view Kody95[] = {u"SLEEP"};
constexpr std::u16string_view Kody96[] = {
    u"NUMPAD0", u"NUMPAD1", u"NUMPAD2", u"NUMPAD3", u"NUMPAD4",  u"NUMPAD5",   u"NUMPAD6",  u"NUMPAD7",
    u"NUMPAD8", u"NUMPAD9", u"MULTIPLY", u"ADD",    u"SEPARATOR", u"SUBTRACT", u"DECIMAL", u"DIVIDE",
};
constexpr std::u16string_view Kody112[] = {
    u"F1",  u"F2",  u"F3",  u"F4",  u"F5",  u"F6",  u"F7",  u"F8",  u"F9",  u"F10", u"F11", u"F12",
    u"F13", u"F14", u"F15", u"F16", u"F17", u"F18", u"F19", u"F20", u"F21", u"F22", u"F23", u"F24",
};
constexpr std::u16string_view Kody144[] = {u"NUMLOCK", u"SCROLL"};
constexpr std::u16string_view Kody160[] = {
    u"LSHIFT",           u"RSHIFT",          u"LCONTROL",           u"RCONTROL",         u"LMENU",
    u"RMENU",            u"BROWSER_BACK",    u"BROWSER_FORWARD",    u"BROWSER_REFRESH",  u"BROWSER_STOP",
    u"BROWSER_SEARCH",   u"BROWSER_FAVORITES", u"BROWSER_HOME",     u"VOLUME_MUTE",      u"VOLUME_DOWN",
    u"VOLUME_UP",        u"MEDIA_NEXT_TRACK", u"MEDIA_PREV_TRACK",  u"MEDIA_STOP",       u"MEDIA_PLAY_PAUSE",
    u"LAUNCH_MAIL",      u"LAUNCH_MEDIA_SELECT", u"LAUNCH_APP1",    u"LAUNCH_APP2",
};
constexpr std::u16string_view Kody186[] = {u"OEM_1", u"OEM_PLUS", u"OEM_COMMA", u"OEM_MINUS", u"OEM_PERIOD", u"OEM_2", u"OEM_3"};
constexpr std::u16string_view Kody219[] = {u"OEM_4", u"OEM_5", u"OEM_6", u"OEM_7", u"OEM_8"};
constexpr std::u16string_view Kody226[] = {u"OEM_102"};
constexpr std::u16string_view Kody229[] = {u"PROCESSKEY"};
constexpr std::u16string_view Kody231[] = {u"PACKET"};
constexpr std::u16string_view Kody246[] = {u"ATTN", u"CRSEL", u"EXSEL", u"EREOF", u"PLAY", u"ZOOM", u"NONAME", u"PA1", u"OEM_CLEAR"};

struct TSeria {
  // Code of the first name; the following names take the codes after it without gaps, so a code
  // without a name has to end its run. Kody23, for example, covers 23 to 25 and leaves 26 out.
  int od;
  Tabela nazwy;
};

// Starts with 256 empty views and fills in the known codes; what stays empty means "no name" to
// the code that reads it. As it is evaluated at compile time, a run reaching past code 255 fails
// to build instead of writing out of bounds. Overlapping runs are not detected: the later one
// would win.
constexpr std::array<std::u16string_view, 256> NazwyKodow = [] {
  std::array<std::u16string_view, 256> t{};
  // Digits and letters have codes equal to their ASCII values, 0x30 to 0x39 and 0x41 to 0x5A, so
  // one-character slices of the two strings serve as names: i = 5 gives code 53 the name "5".
  for (int i = 0; i < 10; ++i) t[0x30 + i] = Cyfry.substr(i, 1);
  for (int i = 0; i < 26; ++i) t[0x41 + i] = Litery.substr(i, 1);
  const TSeria serie[] = {
      {1, Kody1},    {8, Kody8},     {12, Kody12},   {16, Kody16},   {23, Kody23},   {27, Kody27},
      {33, Kody33},  {91, Kody91},   {95, Kody95},   {96, Kody96},   {112, Kody112}, {144, Kody144},
      {160, Kody160}, {186, Kody186}, {219, Kody219}, {226, Kody226}, {229, Kody229}, {231, Kody231},
      {246, Kody246},
  };
  for (const TSeria& s : serie) {
    // Entry i of a run lands on code od + i: in the run from 112, i = 4 puts "F5" on code 116.
    for (std::size_t i = 0; i < s.nazwy.size(); ++i) t[s.od + i] = s.nazwy[i];
  }
  return t;
}();

constexpr std::size_t LiczbaNazwanych = [] {
  std::size_t n = 0;
  for (const auto& nazwa : NazwyKodow) n += nazwa.empty() ? 0 : 1;
  return n;
}();

// Uses the same non-empty test as LiczbaNazwanych, so the entries fit exactly. A different test
// here would either overrun the array, which fails to build, or leave zeros at the end that look
// like key code 0.
constexpr std::array<std::uint8_t, LiczbaNazwanych> KodyZNazwa = [] {
  std::array<std::uint8_t, LiczbaNazwanych> t{};
  std::size_t n = 0;
  for (int k = 0; k < 256; ++k) {
    if (!NazwyKodow[k].empty()) t[n++] = static_cast<std::uint8_t>(k);
  }
  return t;
}();

// ---------------------------------------------------------------- building texts

void Dolacz(std::u16string& s, std::int32_t v) { s += FormatujLiczbe(v); }

// "<a>, <b>", the shape most captions share.
std::u16string Para(std::u16string a, std::u16string_view b) {
  // The first text arrives by value, so a string moved in by the caller can be extended without a
  // copy; the second is copied here, so a view of a temporary is enough.
  a += u", ";
  a += b;
  return a;
}

std::u16string Tekst(Tabela t, bool v) { return std::u16string(t[v ? 1 : 0]); }

// Appends the flag's text to a trigger caption: "5s" with true becomes "5s, {gdyKompZabl:
// działa}".
std::u16string ZKompBl(std::u16string a, bool gdyKompBl) { return Para(std::move(a), TekstyGdyZabl[gdyKompBl ? 1 : 0]); }

std::u16string Liczba(std::int32_t v) { return FormatujLiczbe(v); }

std::u16string Sekundy(std::int32_t v) {
  std::u16string s = FormatujLiczbe(v);
  s += u's';
  return s;
}

}  // namespace

// ---------------------------------------------------------------- public

std::u16string FormatujLiczbe(std::int32_t v) {
  // Through 64 bits, so the lowest value needs no special case.
  std::int64_t w = v;
  const bool ujemna = w < 0;
  if (ujemna) w = -w;
  // Ten digits are the most a 32-bit value needs, as in 2147483648, so twelve units suffice; the
  // sign goes straight into the string.
  char16_t bufor[12];
  int n = 0;
  // Stores digits lowest first and runs once even for 0; -120 leaves 0, 2, 1, and the loop at the
  // end reads them backwards behind the minus sign to give "-120".
  do {
    bufor[n++] = static_cast<char16_t>(u'0' + w % 10);
    w /= 10;
  } while (w != 0);
  std::u16string s;
  s.reserve(static_cast<std::size_t>(n) + 1);
  if (ujemna) s += u'-';
  while (n > 0) s += bufor[--n];
  return s;
}

std::u16string TekstZTabeli(std::span<const std::u16string_view> t, int i) {
  // The sign is tested before the cast, because a negative index turned into size_t would become a
  // huge number. Both ends fall through to the marker, so with three entries index 3 gives "?3"
  // and -1 gives "?-1".
  if (i >= 0 && static_cast<std::size_t>(i) < t.size()) return std::u16string(t[static_cast<std::size_t>(i)]);
  std::u16string s = u"?";
  Dolacz(s, i);
  return s;
}

std::u16string NazwaKlawisza(std::uint8_t kod) { return std::u16string(NazwyKodow[kod]); }

std::u16string OpisKodu(std::uint8_t kod) {
  std::u16string s = NazwaKlawisza(kod);
  s += u" (";
  Dolacz(s, kod);
  s += u')';
  return s;
}

std::u16string OpisKlawisza(const TKey& k, bool dlugi) {
  // Only the low byte selects the name, as the table has 256 entries: vkCode 321 is 0x141, whose
  // low byte is 65, so the short form reads "A (321)".
  std::u16string s = NazwaKlawisza(static_cast<std::uint8_t>(k.vkCode & 0xFF));
  s += u" (";
  Dolacz(s, static_cast<std::int32_t>(k.vkCode));
  if (dlugi) {
    s += u", ";
    Dolacz(s, static_cast<std::int32_t>(k.ScanCode));
  }
  s += u')';
  return s;
}

std::u16string OpisUstOkienka(const TUstOkienka& u) {
  std::u16string s = Sekundy(u.CzasWysw);
  s += u"; x:";
  s += TekstWyliczenia(u.pozH);
  s += u", y:";
  s += TekstWyliczenia(u.pozV);
  s += u" (";
  Dolacz(s, u.margines.X);
  s += u',';
  Dolacz(s, u.margines.Y);
  s += u')';
  return s;
}

std::u16string OpisPolecenia(const TKlawisz& kl) {
  // Comments and events are the two kinds whose captions leave out the DzialajGdyKompBl text.
  // There is no default label, so a compiler that warns about unhandled enumerators can point at a
  // kind added without a caption.
  switch (kl.typ) {
    case tkKey: return ZKompBl(OpisKlawisza(kl.k_Key, true), kl.DzialajGdyKompBl);
    case tkVornMsg: return ZKompBl(Liczba(kl.dm_Msg), kl.DzialajGdyKompBl);
    case tkProc: return ZKompBl(kl.p_Nazwa.str(), kl.DzialajGdyKompBl);
    case tkKoment: return kl.kom_Tekst.str();
    case tkMouse: return ZKompBl(TekstWyliczenia(kl.m_Mouse), kl.DzialajGdyKompBl);
    case tkEvent: return TekstWyliczenia(kl.e_TypEventu);
    case tkUserIdle: return ZKompBl(Sekundy(kl.i_CzasS), kl.DzialajGdyKompBl);
    case tkInterval: return ZKompBl(Sekundy(kl.int_CzasS), kl.DzialajGdyKompBl);
  }
  return {};  // a kind from a newer file: its name already shows the marker
}

std::u16string OpisWarunku(const TWarunek& w) {
  switch (w.typ) {
    case twSysKeyDown: {
      std::u16string s = TekstWyliczenia(w.skd_KeyDown);
      s += u' ';
      s += TekstyStanu[w.skd_StanOn ? 1 : 0];
      return s;
    }
    case twIfProgram: return w.ip_Path.str();
    case twIfVar: {
      // Quotes mark where the variable name begins and ends. Name x, ordinal 5 and value 10 give
      // "'x' >= 10".
      std::u16string s = u"'";
      s += w.iv_Nazwa;
      s += u"' ";
      s += TekstWyliczenia(w.iv_Por);
      s += u' ';
      Dolacz(s, w.iv_Wart);
      return s;
    }
    case twIfCompBlocked: return Tekst(TekstyIcb, w.icb_Blocked);
    case twIfKeyDown: return Para(OpisKlawisza(w.ikd_Key, false), TekstyStanu[w.ikd_StanOn ? 1 : 0]);
    case twIPMask: {
      std::u16string s = u"(IP & ";
      s += w.ipm_Maska;
      s += w.ipm_Neg ? u") <> " : u") = ";
      s += w.ipm_Wart;
      return s;
    }
    case twScreenSaverRunning: return w.ssr_Running ? u"running" : u"not running";
  }
  return {};
}

std::u16string OpisRozkazu(const TRozkaz& r) {
  switch (r.typ) {
    case trMapKey:
      return Para(OpisKodu(static_cast<std::uint8_t>(r.k_vkCode & 0xFF)), TekstWyliczenia(r.k_OperMapKey));
    case trMapSysKey: return Para(TekstWyliczenia(r.sk_TypKeySpec), TekstWyliczenia(r.sk_OperMapKey));
    case trRun: return r.r_Path.str();
    case trWinamp2: {
      std::u16string s = TekstWyliczenia(r.w2_Rozk);
      // A path is shown just for the two play commands and only when it is set; for the other
      // commands a stored path stays out of the caption.
      if ((r.w2_Rozk == w2Play || r.w2_Rozk == w2PlayPause) && !r.w2_Path.empty()) s = Para(std::move(s), r.w2_Path);
      return s;
    }
    case trProc: return r.p_Nazwa.str();
    case trCD: {
      // A fresh record has no drive yet; a NUL would cut the text short on screen.
      std::u16string s;
      if (r.cd_Dysk != 0) s += r.cd_Dysk;
      s += u':';
      return Para(std::move(s), TekstWyliczenia(r.cd_Cmd));
    }
    case trMouse: {
      std::u16string s = TekstWyliczenia(r.m_Mouse);
      // What follows the name depends on the mouse action: buttons get the press mode, both moves
      // get a point and the wheel gets a signed amount, as in "Move -> 10, 20" or "Whell -> -1".
      switch (r.m_Mouse) {
        case mrLBtn:
        case mrMBtn:
        case mrRBtn: return Para(std::move(s), TekstWyliczenia(r.m_OperMapKey));
        case mrMove:
        case mrMoveAbs:
          s += u" -> ";
          Dolacz(s, r.m_pt.X);
          s += u", ";
          Dolacz(s, r.m_pt.Y);
          return s;
        case mrWheel:
          s += u" -> ";
          Dolacz(s, r.m_wheel);
          return s;
      }
      // An m_Mouse value outside the enumeration leaves the switch here, and s then holds just its
      // marker.
      return s;
    }
    case trShowWindow:
    case trWriteOnScreen: {
      std::u16string s = (r.typ == trShowWindow ? r.sw_Path : r.wos_Tekst).str();
      // The record keeps separate fields for the two kinds, so the same test has to pick both the
      // text and the window settings; mixing them would show the other kind's data.
      s += u", (";
      s += OpisUstOkienka(r.typ == trShowWindow ? r.sw_Ust : r.wos_Ust);
      s += u')';
      return s;
    }
    // These kinds show no parameters, so their empty caption looks the same as that of an unknown
    // kind; NazwaTypu tells them apart.
    case trHideWindow:
    case trCompBlock:
    case trUnblockKey: return {};
    case trSetVar: {
      std::u16string s = u"'";
      s += r.sv_Nazwa;
      s += u"' = ";
      Dolacz(s, r.sv_Wart);
      return s;
    }
    case trSetClprText: return r.sct_Tekst.str();
    case trCzekaj: {
      std::u16string s = Liczba(r.cz_CzasMS);
      s += u"ms";
      return s;
    }
    case trWindowToMonitor: return TekstWyliczenia(r.wtm_Mode);
    case trScreenBrightness: {
      std::u16string s;
      // Absolute values get "=", relative ones a sign. The minus comes from the number itself, so
      // only values from 0 up need an explicit plus: 40 absolute is "=40%", relative 10 is "+10%"
      // and relative -10 is "-10%".
      if (r.sbr_ValueAbs) {
        s += u'=';
      } else if (r.sbr_Value >= 0) {
        s += u'+';
      }
      Dolacz(s, r.sbr_Value);
      s += u'%';
      return s;
    }
    case trSpotify: return TekstWyliczenia(r.spf_Ster);
  }
  return {};
}

// The kind converts to a byte and indexes its table. The overloads differ only by parameter type,
// so passing a plain number instead of a kind would not compile.
std::u16string_view NazwaTypu(TTypKlawisza t) { return NazwaZTabeli(NazwyKlawiszy, t); }
std::u16string_view OpisTypu(TTypKlawisza t) { return OpisZTabeli(OpisyKlawiszy, t); }
std::u16string_view NazwaTypu(TTypWarunku t) { return NazwaZTabeli(NazwyWarunkow, t); }
std::u16string_view OpisTypu(TTypWarunku t) { return OpisZTabeli(OpisyWarunkow, t); }
std::u16string_view NazwaTypu(TTypRozkazu t) { return NazwaZTabeli(NazwyRozkazow, t); }
std::u16string_view OpisTypu(TTypRozkazu t) { return OpisZTabeli(OpisyRozkazow, t); }

// Each specialisation returns a view of a static table, so the span stays valid for the whole run.
// All tables convert to the same span type, so a wrong one would compile here; the pairing must
// match the one in the static_asserts above.
template <> std::span<const std::u16string_view> TekstyWyliczenia<TCDCommand>() { return TekstyCD; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TOperMapKey>() { return TekstyOperMapKey; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKeySpec>() { return TekstyKeySpec; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKeyDown>() { return TekstyKeyDown; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TKeyMouse>() { return TekstyKeyMouse; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TMouseRozk>() { return TekstyMouseRozk; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TRozk_Winamp2>() { return TekstyWinamp2; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TUstOkienkaH>() { return TekstyOkienkaH; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TUstOkienkaV>() { return TekstyOkienkaV; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypPorownania>() { return TekstyPorownania; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypEventu>() { return NazwyZdarzen; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TWindowToMonitor>() { return TekstyWindowToMonitor; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TSpotifySter>() { return TekstySpotify; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypKlawisza>() { return NazwyKlawiszy; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypWarunku>() { return NazwyWarunkow; }
template <> std::span<const std::u16string_view> TekstyWyliczenia<TTypRozkazu>() { return NazwyRozkazow; }

std::span<const std::u16string_view> OpisyZdarzen() { return OpisyZdarzenTab; }
std::span<const std::u16string_view> TekstyStanuKlawisza() { return TekstyStanu; }
std::span<const std::u16string_view> TekstyGdyKompZabl() { return TekstyGdyZabl; }
std::span<const std::u16string_view> TekstyIcbBlocked() { return TekstyIcb; }
std::span<const std::u16string_view> TekstyJasnosci() { return TekstyJasn; }

TColor KolorPoziomu(TPoziom p) {
  switch (p) {
    case TPoziom::Polecenie: return 0x000000;  // black
    case TPoziom::Warunek: return 0x800000;    // navy
    case TPoziom::Rozkaz: return 0x000080;     // maroon
  }
  // A level outside the enumeration takes the colour of commands.
  return 0x000000;
}

std::span<const std::uint8_t> NazwaneKody() { return KodyZNazwa; }
