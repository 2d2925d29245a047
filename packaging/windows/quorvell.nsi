; The Windows setup program of Quorvell: installs quorvell.exe and its skin library side by side
; into Program Files\Quorvell for every user of the machine, adds a Start-menu shortcut and an
; entry in the system's list of installed programs, and removes all of it again. The notes file
; in each user's documents folder belongs to the user and is never touched.
;
; Built by scripts/package-windows.sh:
;     makensis -INPUTCHARSET UTF8 -DVERSION=1.0 -DPROGRAM=... -DSKIN_LIBRARY=... -DICON=...
;              -DOUTFILE=... packaging/windows/quorvell.nsi

!macro QUORVELL_REQUIRE NAME
  !ifndef ${NAME}
    !error "${NAME} must be given: makensis -D${NAME}=..."
  !endif
!macroend
!insertmacro QUORVELL_REQUIRE VERSION
!insertmacro QUORVELL_REQUIRE PROGRAM
!insertmacro QUORVELL_REQUIRE SKIN_LIBRARY
!insertmacro QUORVELL_REQUIRE ICON
!insertmacro QUORVELL_REQUIRE OUTFILE

Unicode true
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Quorvell"
; The publisher named by the Debian package too.
!define PUBLISHER "The Quorvell developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define UNINSTALLER "uninstall.exe"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; A 32-bit program: $PROGRAMFILES is the 32-bit Program Files folder on 64-bit Windows too.
InstallDir "$PROGRAMFILES\${PRODUCT}"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

; The setup program's own version information, as Explorer shows it.
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=2052 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=2052 "FileDescription" "${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorvell.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  ; Shortcuts and the uninstall entry are the machine's, for every user.
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Quorvell" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  ; The skin library lies beside the program, where the program looks for it.
  File "/oname=quorvell.exe" "${PROGRAM}"
  File "/oname=SkinH_EL.dll" "${SKIN_LIBRARY}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The shortcut starts the program in its own folder (the output path at this point).
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\quorvell.exe" "" "$INSTDIR\quorvell.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quorvell.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs expects.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes exactly what the setup program put there. The install folder goes when it is empty;
; the notes file lies in the user's documents folder and is never named here.
Section "Uninstall"
  Delete "$INSTDIR\quorvell.exe"
  Delete "$INSTDIR\SkinH_EL.dll"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
