; The Windows installer: both programs under Program Files, a Start-menu shortcut with the icon, an
; uninstall entry; the uninstaller removes all of it. Built by CMake (target installer):
;   makensis -DVERSION=1.0.0 -DWINDOW=Orbelin.exe -DCONVERT=orbelin-convert.exe -DSOURCE=<source folder>
;            -DOUT=<setup.exe> Orbelin.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbelin"

Name "Orbelin ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Orbelin"
RequestExecutionLevel admin
Icon "${SOURCE}/data/icons/orbelin.ico"
UninstallIcon "${SOURCE}/data/icons/orbelin.ico"
SetCompressor /SOLID lzma

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Orbelin"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "${WINDOW}"
    File "${CONVERT}"
    File /oname=LICENSE.txt "${SOURCE}/LICENSE"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Orbelin.lnk" "$INSTDIR\Orbelin.exe" "" "$INSTDIR\Orbelin.exe" 0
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
    Delete "$INSTDIR\Orbelin.exe"
    Delete "$INSTDIR\orbelin-convert.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KEY}"
SectionEnd
