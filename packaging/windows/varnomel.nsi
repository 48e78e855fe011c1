; The Varnomel installer (NSIS 3, a 64-bit Unicode installer), made by MakeDist.cmake:
;   makensis -INPUTCHARSET UTF8 -DVERSION=3.2.0 -DVERSION_NUMBERS=3.2.0.0 -DFILES=<folder of the
;            two file lists> -DICON=<varnomel.ico> -DOUTFILE=<setup.exe> varnomel.nsi
;
; For one user, without administrator rights: the programs go to
; %LOCALAPPDATA%\Programs\Varnomel\bin, the shipped catalogue to ...\share\varnomel\config.dat,
; from which each user's own copy, %APPDATA%\varnomel\config.dat (with rates.xml beside it), is
; made at the program's first start. The installer and the uninstaller never touch that copy: an
; upgrade keeps it, and so does an uninstall. The uninstaller removes exactly the files that were
; installed, so whatever else the user put into the folder stays too.
;
; /S installs silently; /D=FOLDER (last on the command line) installs elsewhere.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Varnomel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnomel"
!define SHORTCUT "$SMPROGRAMS\Varnomel 单位换算器.lnk"

Name "Varnomel 单位换算器 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Varnomel"
; An upgrade goes where the version before it was installed.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Varnomel ${VERSION}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=2052 "ProductName" "Varnomel"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "FileDescription" "Varnomel 单位换算器 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "The Varnomel developers"
VIAddVersionKey /LANG=2052 "LegalCopyright" "© The Varnomel developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\varnomel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "Varnomel"
  SetShellVarContext current
  ; Over an installed version: its own uninstaller takes its files away first (the user's
  ; settings are not among them), so that no file of the old version stays behind.
  IfFileExists "$INSTDIR\uninstall.exe" 0 +2
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'

  !include "${FILES}/install-files.nsh"

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\bin\varnomel.exe" "" "$INSTDIR\bin\varnomel.exe" 0

  ; Apps & features (Programs and Features) lists it, with its uninstaller.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Varnomel 单位换算器"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Varnomel developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\varnomel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !include "${FILES}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
