; The Vorn installer. scripts/package builds it with
;   makensis -DWERSJA=<version> -DPLIKI=<folder with the programs> -DWYJSCIE=<setup.exe> vorn.nsi
;
; Per-user installation only: the engine's hooks and thread messages only
; reach programs of the same integrity level, so nothing of Vorn needs
; administrator rights, and vorn.dat (the commands and the lock password) lives
; beside the programs, so every user needs a folder of their own that they can
; write. An uninstaller of an earlier all-users installation still takes
; /AllUsers.
;
; A running engine is ended first (VornZamknij: WM_CLOSE to the engine's thread,
; as the engine expects) and started again afterwards, like the editor on the
; last page, as the signed-in user even when the installer runs as
; administrator (VornZamknij /uruchom). An existing vorn.dat is never
; overwritten; the uninstaller asks before it removes it (and keeps it when run
; silently), and removes from Ikony only the pictures it installed.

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

Var DlaWszystkich      ; "1": the uninstaller removes an earlier per-machine installation
Var SilnikDzialal      ; "1": an engine was running before the installation

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION UruchomKonfig
!define MUI_FINISHPAGE_RUN_TEXT "Uruchom VornKonfig"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Podrecznik.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Pokaż podręcznik"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${PLIKI}\Licencja.txt"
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

; The pictures the installer puts into Ikony, one name a line: the uninstaller
; removes these and leaves any the user added.
!macro ObrazkiWinampa CO
  ${CO} "Winamp_FadeOutStop.bmp"
  ${CO} "Winamp_FastForward.bmp"
  ${CO} "Winamp_FastRewind.bmp"
  ${CO} "Winamp_Next.bmp"
  ${CO} "Winamp_Pause.bmp"
  ${CO} "Winamp_Play.bmp"
  ${CO} "Winamp_PlayAudioCD.bmp"
  ${CO} "Winamp_Prev.bmp"
  ${CO} "Winamp_Stop.bmp"
  ${CO} "Winamp_StopAfterCurrent.bmp"
  ${CO} "winamp_LowerVolume.bmp"
  ${CO} "winamp_RaiseVolume.bmp"
!macroend
!macro ZainstalujObrazek NAZWA
  File "${PLIKI}\Ikony\${NAZWA}"
!macroend
!macro UsunObrazek NAZWA
  Delete "$INSTDIR\Ikony\${NAZWA}"
!macroend

; Starts $0 as the signed-in user (VornZamknij /uruchom, already in
; $PLUGINSDIR). Started by an administrator's installer with no desktop shell
; to hand the start to, nothing is started and the user is told.
Function UruchomJakoUzytkownik
  ExecWait '"$PLUGINSDIR\VornZamknij.exe" /uruchom "$0"' $1
  ${If} $1 != 0
    MessageBox MB_OK|MB_ICONINFORMATION "Instalator działa z uprawnieniami administratora, więc nie uruchomił $0 (program działałby wtedy jako administrator). Uruchom go z menu Start." /SD IDOK
  ${EndIf}
FunctionEnd

Function UruchomKonfig
  StrCpy $0 "$INSTDIR\VornKonfig.exe"
  Call UruchomJakoUzytkownik
FunctionEnd

Function .onInit
  StrCpy $SilnikDzialal "0"
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/AllUsers" $2
  ${IfNot} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Vorna instaluje się tylko dla bieżącego użytkownika: każdy użytkownik ma własne polecenia i hasło blokady. Uruchom instalator bez /AllUsers na koncie każdego, kto ma go używać." /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext current
  ; A folder given with /D stays; an earlier installation keeps its folder.
  ${If} $INSTDIR == ""
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; the user's programs folder
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\Vorn"
    ReadRegStr $0 HKCU "${KLUCZ_ODINST}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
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
  !insertmacro ObrazkiWinampa "!insertmacro ZainstalujObrazek"
  SetOutPath "$INSTDIR"
  ; The user's commands survive every installation and upgrade.
  SetOverwrite off
  File "${PLIKI}\vorn.dat"
  SetOverwrite on

  WriteUninstaller "$INSTDIR\Odinstaluj.exe"

  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  IntFmt $2 "0x%08X" $2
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
    StrCpy $0 "$INSTDIR\Vorn.exe"
    Call UruchomJakoUzytkownik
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
  ; Pictures the user put there stay, and with them the folder.
  !insertmacro ObrazkiWinampa "!insertmacro UsunObrazek"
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
