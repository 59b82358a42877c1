; The Vorn installer. scripts/package builds it with
;   makensis -DWERSJA=<version> -DPLIKI=<folder with the programs> -DWYJSCIE=<setup.exe> vorn.nsi
;
; Per-user installation by default: the engine's hooks and thread messages only
; reach programs of the same integrity level, so nothing of Vorn needs
; administrator rights. Started as administrator, the installer also offers an
; installation for all users (or takes /AllUsers on the command line).
;
; A running engine is ended first (VornZamknij: WM_CLOSE to the engine's thread,
; as the engine expects) and started again afterwards. An existing vorn.dat is
; never overwritten; the uninstaller asks before it removes it (and keeps it
; when run silently).

; The programs are 64-bit; so is the installer (it runs where they run).
Target amd64-unicode
!ifdef SZYBKO
  SetCompressor zlib  ; the test command's quick build
!else
  SetCompressor /SOLID lzma
!endif
RequestExecutionLevel user

!ifndef WERSJA
  !error "WERSJA (the version) must be given"
!endif
!ifndef PLIKI
  !error "PLIKI (the folder with the programs) must be given"
!endif
!ifndef WYJSCIE
  !define WYJSCIE "Vorn-${WERSJA}-setup.exe"
!endif

!define NAZWA "Vorn"
!define WYDAWCA "Vorn"
!define KLUCZ_ODINST "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorn"
!define KLUCZ_RUN "Software\Microsoft\Windows\CurrentVersion\Run"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"

Name "${NAZWA} ${WERSJA}"
OutFile "${WYJSCIE}"
InstallDir ""
BrandingText "${NAZWA} ${WERSJA}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${WERSJA}"
VIAddVersionKey /LANG=1045 "ProductName" "${NAZWA}"
VIAddVersionKey /LANG=1045 "FileDescription" "Instalator programu Vorn"
VIAddVersionKey /LANG=1045 "FileVersion" "${WERSJA}"
VIAddVersionKey /LANG=1045 "ProductVersion" "${WERSJA}"
VIAddVersionKey /LANG=1045 "CompanyName" "${WYDAWCA}"
VIAddVersionKey /LANG=1045 "LegalCopyright" "${WYDAWCA}"

Var DlaWszystkich      ; "1": per-machine installation
Var Administrator      ; "1": the installer runs with administrator rights
Var SilnikDzialal      ; "1": an engine was running before the installation
Var PoleTrybuJa
Var PoleTrybuWszyscy

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\VornKonfig.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Uruchom VornKonfig"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Podrecznik.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Pokaż podręcznik"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${PLIKI}\Licencja.txt"
Page custom StronaTrybu StronaTrybuKoniec
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Polish"

LangString OPIS_PROGRAM ${LANG_POLISH} "Programy Vorn, VornKonfig i VornMsg, obrazki i podręcznik."
LangString OPIS_MENU ${LANG_POLISH} "Skróty w menu Start."
LangString OPIS_AUTOSTART ${LANG_POLISH} "Vorn startuje razem z Windows (po zalogowaniu)."

; ---------------------------------------------------------------- helpers

; Ends a running engine; sets $SilnikDzialal. $0 = exit code of VornZamknij.
!macro ZamknijSilnik PREFIX
  SetOutPath "$PLUGINSDIR"
  File "${PLIKI}\VornZamknij.exe"
  ${PREFIX}ponow:
  ExecWait '"$PLUGINSDIR\VornZamknij.exe"' $0
  ${If} $0 == 3
    StrCpy $SilnikDzialal "1"
  ${ElseIf} $0 == 1
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Nie udało się zamknąć działającego programu Vorn. Zamknij go i spróbuj ponownie." /SD IDCANCEL IDRETRY ${PREFIX}ponow
    Abort "Vorn nadal działa."
  ${EndIf}
!macroend

Function UstawKontekst
  ${If} $DlaWszystkich == "1"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Function DomyslnyFolder
  ${If} $DlaWszystkich == "1"
    StrCpy $INSTDIR "$PROGRAMFILES64\Vorn"
  ${Else}
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; the user's programs folder
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\Vorn"
  ${EndIf}
  ; An earlier installation of the same kind keeps its folder.
  ${If} $DlaWszystkich == "1"
    ReadRegStr $0 HKLM "${KLUCZ_ODINST}" "InstallLocation"
  ${Else}
    ReadRegStr $0 HKCU "${KLUCZ_ODINST}" "InstallLocation"
  ${EndIf}
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $DlaWszystkich "0"
  StrCpy $SilnikDzialal "0"
  StrCpy $Administrator "0"
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $Administrator "1"
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    ${If} $Administrator != "1"
      MessageBox MB_OK|MB_ICONSTOP "Instalacja dla wszystkich użytkowników wymaga uprawnień administratora." /SD IDOK
      Abort
    ${EndIf}
    StrCpy $DlaWszystkich "1"
  ${EndIf}
  Call UstawKontekst
  ; A folder given with /D stays.
  ${If} $INSTDIR == ""
    Call DomyslnyFolder
  ${EndIf}
FunctionEnd

Function StronaTrybu
  ; Only an installer with administrator rights can install for everybody.
  ${If} $Administrator != "1"
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Rodzaj instalacji" "Dla kogo zainstalować Vorna?"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "Tylko dla mnie (&zalecane, bez uprawnień administratora)"
  Pop $PoleTrybuJa
  ${NSD_CreateRadioButton} 0 30u 100% 12u "Dla &wszystkich użytkowników tego komputera"
  Pop $PoleTrybuWszyscy
  ${If} $DlaWszystkich == "1"
    ${NSD_Check} $PoleTrybuWszyscy
  ${Else}
    ${NSD_Check} $PoleTrybuJa
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function StronaTrybuKoniec
  ${NSD_GetState} $PoleTrybuWszyscy $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $DlaWszystkich "1"
  ${Else}
    StrCpy $DlaWszystkich "0"
  ${EndIf}
  Call UstawKontekst
  Call DomyslnyFolder
FunctionEnd

; ---------------------------------------------------------------- sections

Section "Vorn" SEC_PROGRAM
  SectionIn RO
  InitPluginsDir
  !insertmacro ZamknijSilnik "inst_"

  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "${PLIKI}\Vorn.exe"
  File "${PLIKI}\VornKonfig.exe"
  File "${PLIKI}\VornMsg.exe"
  File "${PLIKI}\Licencja.txt"
  File "${PLIKI}\Podrecznik.html"
  SetOutPath "$INSTDIR\Ikony"
  File "${PLIKI}\Ikony\*.bmp"
  SetOutPath "$INSTDIR"
  ; The user's commands survive every installation and upgrade.
  SetOverwrite off
  File "${PLIKI}\vorn.dat"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\Odinstaluj.exe"

  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  IntFmt $2 "0x%08X" $2
  ${If} $DlaWszystkich == "1"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "DisplayName" "Vorn"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "DisplayVersion" "${WERSJA}"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "Publisher" "${WYDAWCA}"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "DisplayIcon" "$INSTDIR\VornKonfig.exe"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KLUCZ_ODINST}" "UninstallString" '"$INSTDIR\Odinstaluj.exe" /AllUsers'
    WriteRegStr HKLM "${KLUCZ_ODINST}" "QuietUninstallString" '"$INSTDIR\Odinstaluj.exe" /AllUsers /S'
    WriteRegDWORD HKLM "${KLUCZ_ODINST}" "EstimatedSize" $2
    WriteRegDWORD HKLM "${KLUCZ_ODINST}" "NoModify" 1
    WriteRegDWORD HKLM "${KLUCZ_ODINST}" "NoRepair" 1
  ${Else}
    WriteRegStr HKCU "${KLUCZ_ODINST}" "DisplayName" "Vorn"
    WriteRegStr HKCU "${KLUCZ_ODINST}" "DisplayVersion" "${WERSJA}"
    WriteRegStr HKCU "${KLUCZ_ODINST}" "Publisher" "${WYDAWCA}"
    WriteRegStr HKCU "${KLUCZ_ODINST}" "DisplayIcon" "$INSTDIR\VornKonfig.exe"
    WriteRegStr HKCU "${KLUCZ_ODINST}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KLUCZ_ODINST}" "UninstallString" '"$INSTDIR\Odinstaluj.exe"'
    WriteRegStr HKCU "${KLUCZ_ODINST}" "QuietUninstallString" '"$INSTDIR\Odinstaluj.exe" /S'
    WriteRegDWORD HKCU "${KLUCZ_ODINST}" "EstimatedSize" $2
    WriteRegDWORD HKCU "${KLUCZ_ODINST}" "NoModify" 1
    WriteRegDWORD HKCU "${KLUCZ_ODINST}" "NoRepair" 1
  ${EndIf}
SectionEnd

Section "Skróty w menu Start" SEC_MENU
  CreateDirectory "$SMPROGRAMS\Vorn"
  CreateShortcut "$SMPROGRAMS\Vorn\VornKonfig.lnk" "$INSTDIR\VornKonfig.exe" "" "$INSTDIR\VornKonfig.exe" 0 SW_SHOWNORMAL "" "Konfiguracja poleceń programu Vorn"
  CreateShortcut "$SMPROGRAMS\Vorn\Vorn.lnk" "$INSTDIR\Vorn.exe" "" "$INSTDIR\Vorn.exe" 0 SW_SHOWNORMAL "" "Uruchamia silnik programu Vorn"
  CreateShortcut "$SMPROGRAMS\Vorn\Podręcznik.lnk" "$INSTDIR\Podrecznik.html"
SectionEnd

Section "Uruchamiaj z Windows" SEC_AUTOSTART
  ; The installing user's Run key: the engine runs inside that user's session.
  WriteRegStr HKCU "${KLUCZ_RUN}" "Vorn" '"$INSTDIR\Vorn.exe"'
SectionEnd

Section "-Uruchom ponownie"
  ; An engine that the installation ended starts again, now the new one.
  ${If} $SilnikDzialal == "1"
    Exec '"$INSTDIR\Vorn.exe"'
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SEC_PROGRAM} $(OPIS_PROGRAM)
  !insertmacro MUI_DESCRIPTION_TEXT ${SEC_MENU} $(OPIS_MENU)
  !insertmacro MUI_DESCRIPTION_TEXT ${SEC_AUTOSTART} $(OPIS_AUTOSTART)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; ---------------------------------------------------------------- uninstaller

Function un.onInit
  StrCpy $DlaWszystkich "0"
  ${un.GetParameters} $1
  ClearErrors
  ${un.GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    StrCpy $DlaWszystkich "1"
  ${EndIf}
  ${If} $DlaWszystkich == "1"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Section "Uninstall"
  InitPluginsDir
  !insertmacro ZamknijSilnik "un_"

  Delete "$INSTDIR\Vorn.exe"
  Delete "$INSTDIR\VornKonfig.exe"
  Delete "$INSTDIR\VornMsg.exe"
  Delete "$INSTDIR\Licencja.txt"
  Delete "$INSTDIR\Podrecznik.html"
  Delete "$INSTDIR\VornKonfig.xml"
  Delete "$INSTDIR\Ikony\*.bmp"
  RMDir "$INSTDIR\Ikony"
  ${If} ${FileExists} "$INSTDIR\vorn.dat"
    MessageBox MB_YESNO|MB_ICONQUESTION "Usunąć także plik vorn.dat z Twoimi poleceniami?" /SD IDNO IDNO zachowaj
    Delete "$INSTDIR\vorn.dat"
    zachowaj:
  ${EndIf}
  Delete "$INSTDIR\Odinstaluj.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Vorn\VornKonfig.lnk"
  Delete "$SMPROGRAMS\Vorn\Vorn.lnk"
  Delete "$SMPROGRAMS\Vorn\Podręcznik.lnk"
  RMDir "$SMPROGRAMS\Vorn"

  ; Only the entry that points at this installation goes.
  ReadRegStr $0 HKCU "${KLUCZ_RUN}" "Vorn"
  ${If} $0 == '"$INSTDIR\Vorn.exe"'
    DeleteRegValue HKCU "${KLUCZ_RUN}" "Vorn"
  ${EndIf}
  ${If} $DlaWszystkich == "1"
    DeleteRegKey HKLM "${KLUCZ_ODINST}"
  ${Else}
    DeleteRegKey HKCU "${KLUCZ_ODINST}"
  ${EndIf}
SectionEnd
