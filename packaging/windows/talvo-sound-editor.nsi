; The Windows installer of Talvo Sound Editor, made by NSIS's makensis (Debian's nsis) from the installed
; tree that packaging/windows/CMakeLists.txt lays out (target windows_installer):
;   makensis -DVERSION=1.0.0 -DFILES=files.nsh -DUNFILES=unfiles.nsh -DOUTFILE=setup.exe -DICON=editor.ico \
;     talvo-sound-editor.nsi
; FILES and UNFILES are the tree's own file list (list-files.cmake): what is installed is exactly what the
; uninstaller removes, never anything else in the folder. It installs for every user, in the 64-bit views
; of the file system and the registry: the programs and their DLLs, a Start-menu entry for the editor, the
; bank's two files (.raw, .sdt) associated with the editor (a class they had before is kept and given back
; on uninstall), and the uninstaller, listed in Windows' installed programs. The uninstaller removes all of
; it and the editor's settings of the user who runs it. Silent: setup.exe /S [/D=C:\folder] (/D last).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Talvo Sound Editor"
!define PUBLISHER "Talvo"
!define EDITOR "vevavodadudiva.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TalvoSoundEditor"
!define SETTINGS_KEY "Software\Talvo\Talvo Sound Editor"
!define BANK_CLASS "Talvo.SoundBank"
!define INDEX_CLASS "Talvo.SoundBankIndex"
; SHChangeNotify's SHCNE_ASSOCCHANGED: Explorer shows the new icons and commands at once.
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright 2026 Talvo Sound Editor developers"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EDITOR}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; Makes EXT's files open in the editor, as CLASS, described as DESCRIPTION; a class EXT had before is
; kept in the uninstall key, for the uninstaller to give back.
!macro Associate EXT CLASS DESCRIPTION
  ReadRegStr $0 HKLM "Software\Classes\${EXT}" ""
  ${If} $0 != "${CLASS}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Class before${EXT}" $0
  ${EndIf}
  WriteRegStr HKLM "Software\Classes\${EXT}" "" "${CLASS}"
  WriteRegStr HKLM "Software\Classes\${EXT}\OpenWithProgids" "${CLASS}" ""
  WriteRegStr HKLM "Software\Classes\${CLASS}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "Software\Classes\${CLASS}\DefaultIcon" "" "$INSTDIR\${EDITOR},0"
  WriteRegStr HKLM "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\${EDITOR}" "%1"'
!macroend

; Undoes Associate: the class EXT had before back (or none), the editor's class and its entry gone.
!macro Dissociate EXT CLASS
  ReadRegStr $0 HKLM "Software\Classes\${EXT}" ""
  ${If} $0 == "${CLASS}"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "Class before${EXT}"
    ${If} $1 == ""
      DeleteRegValue HKLM "Software\Classes\${EXT}" ""
    ${Else}
      WriteRegStr HKLM "Software\Classes\${EXT}" "" $1
    ${EndIf}
  ${EndIf}
  DeleteRegValue HKLM "Software\Classes\${EXT}\OpenWithProgids" "${CLASS}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXT}"
  DeleteRegKey HKLM "Software\Classes\${CLASS}"
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Install"
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EDITOR}" "" "$INSTDIR\${EDITOR}" 0

  !insertmacro Associate ".raw" "${BANK_CLASS}" "Talvo sound bank"
  !insertmacro Associate ".sdt" "${INDEX_CLASS}" "Talvo sound bank index"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EDITOR},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KIB}
SectionEnd

Section "Uninstall"
  !insertmacro Dissociate ".raw" "${BANK_CLASS}"
  !insertmacro Dissociate ".sdt" "${INDEX_CLASS}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Talvo"
SectionEnd
