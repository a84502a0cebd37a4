; The Windows installer: both programs under Program Files, a Start-menu shortcut with the icon, an
; uninstall entry, orbelin.html (the program as one page, to copy to a stick or another computer) with
; a Start-menu shortcut of its own, and Orbelin in Explorer's "Open with" list for .txt; the uninstaller removes all of
; it. It speaks Russian on a Russian Windows and English elsewhere, and its last page can start
; Orbelin. Built by CMake (target installer):
;   makensis -DVERSION=1.0.0 -DWINDOW=Orbelin.exe -DCONVERT=orbelin-convert.exe -DWEB=orbelin.html
;            -DSOURCE=<source folder> -DOUT=<setup.exe> Orbelin.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true

!include MUI2.nsh

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbelin"
; Explorer's "Open with": the program as an application that opens text files, listed for .txt.
!define APPLICATION "Software\Classes\Applications\Orbelin.exe"
!define OPEN_WITH "Software\Classes\.txt\OpenWithList\Orbelin.exe"

Name "Orbelin ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Orbelin"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define MUI_ICON "${SOURCE}/data/icons/orbelin.ico"
!define MUI_UNICON "${SOURCE}/data/icons/orbelin.ico"
; The installer runs with administrator rights; Orbelin is started through Explorer so that it runs
; as the teacher, whose Documents and settings it uses, not as the administrator.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartOrbelin

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the one for a system whose language is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

; The page's shortcut says what it opens, in the installer's language.
LangString WEB_SHORTCUT ${LANG_ENGLISH} "Orbelin in the browser"
LangString WEB_SHORTCUT ${LANG_RUSSIAN} "Orbelin в браузере"

Function StartOrbelin
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\Orbelin.exe"'
FunctionEnd

Section "Orbelin"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${WINDOW}"
    File "${CONVERT}"
    File /oname=LICENSE.txt "${SOURCE}/LICENSE"
    File "${WEB}"
    ; The examples the help names, beside the program.
    SetOutPath "$INSTDIR\examples"
    File "${SOURCE}\examples\*.txt"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    ; The shortcut's working folder is the installing user's Documents; Orbelin itself goes there too
    ; when started in its own folder, as other users' shortcuts and Explorer start it.
    SetShellVarContext current
    SetOutPath "$DOCUMENTS"
    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\Orbelin.lnk" "$INSTDIR\Orbelin.exe" "" "$INSTDIR\Orbelin.exe" 0
    ; The page opens in the default browser; its shortcut's name is kept for the uninstaller.
    CreateShortcut "$SMPROGRAMS\$(WEB_SHORTCUT).lnk" "$INSTDIR\orbelin.html" "" "$INSTDIR\Orbelin.exe" 0
    WriteRegStr HKLM "${KEY}" "WebShortcut" "$SMPROGRAMS\$(WEB_SHORTCUT).lnk"
    SetOutPath "$INSTDIR"
    WriteRegStr HKLM "${APPLICATION}" "FriendlyAppName" "Orbelin"
    WriteRegStr HKLM "${APPLICATION}\SupportedTypes" ".txt" ""
    WriteRegStr HKLM "${APPLICATION}\shell\open\command" "" '"$INSTDIR\Orbelin.exe" "%1"'
    WriteRegStr HKLM "${OPEN_WITH}" "" ""
    WriteRegStr HKLM "${KEY}" "DisplayName" "Orbelin"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "Orbelin Project"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\Orbelin.exe,0"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Orbelin.lnk"
    ReadRegStr $0 HKLM "${KEY}" "WebShortcut"
    StrCmp $0 "" +2
    Delete "$0"
    Delete "$INSTDIR\orbelin.html"
    Delete "$INSTDIR\Orbelin.exe"
    Delete "$INSTDIR\orbelin-convert.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\examples\*.txt"
    RMDir "$INSTDIR\examples"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${OPEN_WITH}"
    DeleteRegKey HKLM "${APPLICATION}"
    DeleteRegKey HKLM "${KEY}"
SectionEnd
