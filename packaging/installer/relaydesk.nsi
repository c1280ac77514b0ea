; Relaydesk installer: per user, no administrator rights, into %LOCALAPPDATA%\Programs\Relaydesk so
; that the data files beside the exe stay writable. Built by scripts/package with
;   makensis -DVERSION=x.y.z -DSTAGE=<staged Relaydesk folder> -DOUT_FILE=<setup.exe> relaydesk.nsi
; Nothing here depends on the build machine's clock: file times are not stored (SetDateSave off), so
; two builds of the same sources give the same bytes.

Unicode true
Target amd64-unicode
ManifestDPIAware true
ManifestSupportedOS all
RequestExecutionLevel user
SetCompressor /SOLID lzma
SetDateSave off
CRCCheck on

!ifndef VERSION | STAGE | OUT_FILE
  !error "scripts/package defines VERSION, STAGE and OUT_FILE"
!endif

!define APP_NAME "Relaydesk"
!define APP_EXE "Relaydesk.exe"
!define PUBLISHER "Relaydesk contributors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Relaydesk"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define MUTEX_NAME "Local\Relaydesk.SingleInstance"

Name "${APP_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP_NAME} ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${STAGE}\trelly_app\assets\relaydesk.ico"
!define MUI_UNICON "${STAGE}\trelly_app\assets\relaydesk.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The program's languages; the installer follows the user's display language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "Korean"
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "SimpChinese"
!include "strings.nsh"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP_NAME} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT licence"

; Files are replaced only while no copy of the program runs (its single-instance mutex is held).
; Interactive: ask the user to close it and retry. Silent: give up with exit code 2.
!macro WAIT_UNTIL_NOT_RUNNING
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX_NAME}") p .r0'
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(APP_IS_RUNNING)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
!macroend

Function .onInit
  !insertmacro WAIT_UNTIL_NOT_RUNNING
FunctionEnd

Function un.onInit
  !insertmacro WAIT_UNTIL_NOT_RUNNING
FunctionEnd

Section "-Program"
  SetOutPath "$INSTDIR"
  File "${STAGE}\${APP_EXE}"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD_PARTY_NOTICES.txt"
  File "${STAGE}\README.txt"
  ; Translations and icons are program files: replaced as a whole, so a language dropped from a
  ; release does not linger. The user's data files beside the exe are never touched.
  RMDir /r "$INSTDIR\lang"
  RMDir /r "$INSTDIR\trelly_app"
  SetOutPath "$INSTDIR\lang"
  File "${STAGE}\lang\*.json"
  SetOutPath "$INSTDIR\trelly_app\assets"
  File "${STAGE}\trelly_app\assets\*.ico"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "-un.Program"
  Delete "$INSTDIR\${APP_EXE}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD_PARTY_NOTICES.txt"
  Delete "$INSTDIR\README.txt"
  RMDir /r "$INSTDIR\lang"
  RMDir /r "$INSTDIR\trelly_app"
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  ; Start at sign-in is removed only when it starts this copy; another copy's entry stays.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${APP_NAME}"
  ${If} $0 == '"$INSTDIR\${APP_EXE}"'
    DeleteRegValue HKCU "${RUN_KEY}" "${APP_NAME}"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
SectionEnd

; Unticked by default (and so in silent mode): the user's rows, settings and snippets stay.
Section /o "un.$(REMOVE_DATA)" SecRemoveData
  Delete "$INSTDIR\Relaydesk.dat"
  Delete "$INSTDIR\Relaydesk.dat.tmp"
  Delete "$INSTDIR\Relaydesk.dat.unreadable-*"
  Delete "$INSTDIR\Relaydesk.ini"
  Delete "$INSTDIR\Relaydesk.ini.tmp"
  Delete "$INSTDIR\Relaydesk.ini.unreadable-*"
  Delete "$INSTDIR\RelaydeskSnippets.json"
  Delete "$INSTDIR\RelaydeskSnippets.json.tmp"
  Delete "$INSTDIR\RelaydeskSnippets.json.unreadable-*"
  Delete "$INSTDIR\danger_patterns.txt"
  Delete "$INSTDIR\secret_patterns.txt"
  Delete "$INSTDIR\edge_dock_debug.txt"
  Delete "$INSTDIR\edge_dock_debug.log"
SectionEnd

Section "-un.Folder"
  RMDir "$INSTDIR"  ; only when empty: kept data keeps the folder
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecRemoveData} "$(REMOVE_DATA_DESCRIPTION)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
