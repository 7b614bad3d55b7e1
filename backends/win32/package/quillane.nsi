; The Windows installer of Quillane, for makensis 3 (amd64-unicode). make-packages.sh
; builds it; by hand:
;
;   makensis -INPUTCHARSET UTF8 -WX -DVERSION=V -DVI_VERSION=A.B.C.D -DCOPYRIGHT=TEXT \
;     -DSTAGE=DIR -DOUTFILE=SETUP.EXE quillane.nsi
;
; STAGE holds the installed files (Quillane.exe, quillane-export.exe, LICENSE,
; README.txt) and the program's icon (quillane.ico). The installer puts the files into
; Program Files\Quillane, a shortcut into the Start menu of all users and an entry into
; the list of installed programs; its uninstaller takes away exactly these. The texts
; are English or German by the user's language; /S installs and uninstalls silently.

!ifndef VERSION | VI_VERSION | COPYRIGHT | STAGE | OUTFILE
  !error "quillane.nsi needs VERSION, VI_VERSION, COPYRIGHT, STAGE and OUTFILE (see its head)"
!endif

Unicode true
Target amd64-unicode
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel admin

; The same inputs make the same installer: the data blocks are shared and compressed
; whole, and each file carries the time of its staged copy (make-packages.sh sets it).
SetCompressor /SOLID /FINAL lzma
SetDatablockOptimize on
SetDateSave on
CRCCheck on

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillane"
!define PUBLISHER "the Quillane authors"

Name "Quillane"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quillane"
; A second installation goes where the first one went.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quillane ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VI_VERSION}"
VIFileVersion "${VI_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "Quillane"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quillane ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=1033 "OriginalFilename" "Quillane-${VERSION}-setup.exe"

!include MUI2.nsh

!define MUI_ICON "${STAGE}/quillane.ico"
!define MUI_UNICON "${STAGE}/quillane.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for users who speak neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

; The shortcut's tooltip.
LangString Description ${LANG_ENGLISH} "Draws a Koch snowflake and saves it as SVG and PNG"
LangString Description ${LANG_GERMAN} "Zeichnet eine Koch-Schneeflocke und speichert sie als SVG und PNG"
LangString SizeFailed ${LANG_ENGLISH} "Size not readable: $INSTDIR\"
LangString SizeFailed ${LANG_GERMAN} "Größe nicht lesbar: $INSTDIR\"

; Everything the installation puts into its folder, the uninstaller last.
!macro ForEachInstalledFile MACRO
  !insertmacro ${MACRO} "Quillane.exe"
  !insertmacro ${MACRO} "quillane-export.exe"
  !insertmacro ${MACRO} "LICENSE"
  !insertmacro ${MACRO} "README.txt"
  !insertmacro ${MACRO} "Uninstall.exe"
!macroend

; Adds the size in bytes of one installed file to $0.
!macro AddSize NAME
  ClearErrors
  FileOpen $1 "$INSTDIR\${NAME}" r
  IfErrors 0 +3
    DetailPrint "$(SizeFailed)${NAME}"
    Goto +4
  FileSeek $1 0 END $2
  FileClose $1
  IntOp $0 $0 + $2
!macroend

!macro RemoveFile NAME
  Delete "$INSTDIR\${NAME}"
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Quillane"
  SetOutPath "$INSTDIR"
  File "${STAGE}/Quillane.exe"
  File "${STAGE}/quillane-export.exe"
  File "${STAGE}/LICENSE"
  File "${STAGE}/README.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The shortcut starts the program in its own folder.
  CreateShortcut "$SMPROGRAMS\Quillane.lnk" "$INSTDIR\Quillane.exe" "" \
    "$INSTDIR\Quillane.exe" 0 SW_SHOWNORMAL "" "$(Description)"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quillane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The language the installer spoke, as Windows Installer records it.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "Language" $LANGUAGE
  ; What the files take, in KiB, rounded up.
  StrCpy $0 0
  !insertmacro ForEachInstalledFile AddSize
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Quillane.lnk"
  !insertmacro ForEachInstalledFile RemoveFile
  ; Only when empty: a file the user put there stays, and so does its folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
