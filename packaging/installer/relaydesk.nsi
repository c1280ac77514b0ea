; Relaydesk installer: per user, no administrator rights, into %LOCALAPPDATA%\Programs\Relaydesk so
; that the data files beside the exe stay writable. Built by scripts/package with
;   makensis -DVERSION=x.y.z -DSTAGE=<staged Relaydesk folder> -DFILE_LIST=<files.nsh> -DOUT_FILE=<setup.exe> relaydesk.nsi
; FILE_LIST is written by scripts/package from the staged folder: the files this installer puts into
; $INSTDIR and the only ones its uninstaller deletes. The folder may be one the user chose (/D=C:\Tools)
; and shared with other programs, so nothing here removes a folder with what is in it.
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

!ifndef VERSION | STAGE | FILE_LIST | OUT_FILE
  !error "scripts/package defines VERSION, STAGE, FILE_LIST and OUT_FILE"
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
!include "${FILE_LIST}"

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

; What keeps the files from being replaced: a Relaydesk.exe of this folder that runs (whoever started
; it, whatever mutex it holds), or any copy in this session (its single-instance mutex, which other
; copies and older versions rely on). Leaves the reason in $R9, or "" when nothing runs.
!macro RUNNING_COPY_FUNCTION un
Function ${un}FindRunningCopy
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  StrCpy $R9 ""
  ; The path as the system reports a process's image: long names, no "." or "..".
  StrCpy $R7 "$INSTDIR\${APP_EXE}"
  System::Call 'kernel32::GetFullPathNameW(w R7, i ${NSIS_MAX_STRLEN}, w .R1, p 0) i .R2'
  ${If} $R2 > 0
    StrCpy $R7 $R1
  ${EndIf}
  System::Call 'kernel32::GetLongPathNameW(w R7, w .R1, i ${NSIS_MAX_STRLEN}) i .R2'
  ${If} $R2 > 0
    StrCpy $R7 $R1
  ${EndIf}
  System::Alloc 65536  ; room for 16384 process ids
  Pop $R0
  System::Call 'kernel32::K32EnumProcesses(p R0, i 65536, *i .R1) i .R2'
  ${If} $R2 <> 0
    IntOp $R1 $R1 / 4
    StrCpy $R3 0
    ${DoWhile} $R3 < $R1
      IntOp $R4 $R3 * 4
      IntPtrOp $R4 $R0 + $R4
      System::Call '*$R4(i .R5)'
      ; PROCESS_QUERY_LIMITED_INFORMATION: granted for the user's own processes.
      System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i R5) p .R6'
      ${If} $R6 != 0
        System::Call 'kernel32::QueryFullProcessImageNameW(p R6, i 0, w .R4, *i ${NSIS_MAX_STRLEN}) i .R2'
        System::Call 'kernel32::CloseHandle(p R6)'
        ${If} $R2 <> 0
        ${AndIf} $R4 == $R7  ; StrCmp ignores case, as the file system does
          StrCpy $R9 "$(APP_RUNNING_FROM_FOLDER)"
          ${Break}
        ${EndIf}
      ${EndIf}
      IntOp $R3 $R3 + 1
    ${Loop}
  ${EndIf}
  System::Free $R0
  ${If} $R9 == ""
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${MUTEX_NAME}") p .R0'
    ${If} $R0 != 0
      System::Call 'kernel32::CloseHandle(p R0)'
      StrCpy $R9 "$(APP_RUNNING_IN_SESSION)"
    ${EndIf}
  ${EndIf}
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

; A silent run has no window to show the reason in: it goes to the standard error stream when the
; caller gave one (a console, a redirect), as UTF-8. Exit code 2 tells package managers the same.
Function ${un}ReportToCaller
  Exch $0
  Push $1
  Push $2
  Push $3
  System::Call 'kernel32::GetStdHandle(i -12) p .r1'
  ${If} $1 != 0
  ${AndIf} $1 != -1
    System::Alloc 8192
    Pop $2
    System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w "$0$\r$\n", i -1, p r2, i 8192, p 0, p 0) i .r3'
    ${If} $3 > 1
      IntOp $3 $3 - 1  ; without the terminating zero
      System::Call 'kernel32::WriteFile(p r1, p r2, i r3, *i 0, p 0)'
    ${EndIf}
    System::Free $2
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RUNNING_COPY_FUNCTION ""
!insertmacro RUNNING_COPY_FUNCTION "un."

; Files are replaced only while no copy of the program runs. Interactive: say what runs and let the
; user close it and retry. Silent: say it on the standard error stream and give up with exit code 2.
!macro WAIT_UNTIL_NOT_RUNNING un
  ${Do}
    Call ${un}FindRunningCopy
    ${If} $R9 == ""
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      Push "$(APP_IS_RUNNING_SILENT)$\r$\n$R9"
      Call ${un}ReportToCaller
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(APP_IS_RUNNING)$\r$\n$\r$\n$R9" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
    retry:
  ${Loop}
!macroend

; An earlier installation into this same folder recorded what it installed (relative paths joined by
; "|"). Those files go before the new ones arrive, so a file a release dropped does not linger; their
; folders go when that leaves them empty. An entry that is not a plain relative path is skipped.
Function DeletePreviousFiles
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != $INSTDIR
    Return
  ${EndIf}
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstalledFiles"
  ${DoWhile} $1 != ""
    ; $2: the next entry, $1: the rest
    StrCpy $3 0
    ${Do}
      StrCpy $4 $1 1 $3
      ${If} $4 == "|"
      ${OrIf} $4 == ""
        ${Break}
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
    StrCpy $2 $1 $3
    IntOp $3 $3 + 1
    StrCpy $1 $1 "" $3
    ; Plain relative paths only: no drive, no root, no "..", no forward slashes.
    StrCpy $5 "ok"
    StrCpy $3 0
    ${If} $2 == ""
      StrCpy $5 ""
    ${EndIf}
    ${DoWhile} $5 == "ok"
      StrCpy $4 $2 1 $3
      ${If} $4 == ""
        ${Break}
      ${EndIf}
      StrCpy $6 $2 2 $3
      ${If} $4 == ":"
      ${OrIf} $4 == "/"
      ${OrIf} $6 == ".."
        StrCpy $5 ""
      ${EndIf}
      ${If} $4 == "\"
      ${AndIf} $3 == 0
        StrCpy $5 ""
      ${EndIf}
      IntOp $3 $3 + 1
    ${Loop}
    ${If} $5 == "ok"
      Delete "$INSTDIR\$2"
      ${GetParent} "$INSTDIR\$2" $6
      ${DoWhile} $6 != $INSTDIR
        RMDir $6  ; only when empty
        ${GetParent} $6 $6
        ${If} $6 == ""
          ${Break}
        ${EndIf}
      ${Loop}
    ${EndIf}
  ${Loop}
FunctionEnd

Function .onInit
  !insertmacro WAIT_UNTIL_NOT_RUNNING ""
FunctionEnd

Function un.onInit
  !insertmacro WAIT_UNTIL_NOT_RUNNING "un."
FunctionEnd

Section "-Program"
  ; The user's data files beside the exe, and whatever else the folder holds, are never touched.
  Call DeletePreviousFiles
  !insertmacro INSTALL_FILES
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" "$INSTDIR\${APP_EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstalledFiles" "${INSTALLED_FILES}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "-un.Program"
  ; Exactly what was installed, then its folders if that left them empty.
  !insertmacro UNINSTALL_FILES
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
  Delete "$INSTDIR\Relaydesk.lock"  ; left only by a copy that lost power; it holds nothing
  RMDir "$INSTDIR"  ; only when empty: kept data keeps the folder
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecRemoveData} "$(REMOVE_DATA_DESCRIPTION)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
