// The folder chooser and the desktop folder.
//
// Implemented: Qt's own directory dialog (not the desktop's, which may run in another
// process and could not be answered by the tests), modal to the whole program, with the
// prompt as its title, starting in the initial folder; the answer ends in "/" and is
// empty for a cancel. The dialog itself refuses to confirm anything but a folder on disk. The
// desktop folder is the one the user's XDG settings name. The dialog neither reads nor
// keeps any state of its own between runs. Qt's own dialogs speak the language the
// program names (SetTextLanguage), where Qt's translations into it are installed.
// Not implemented: media types for saved files, which stay where they were saved.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

#include "backends/qt/toolkit.h"

using namespace qt;

namespace {

// Qt's file dialog reads its last folder, history, side bar and view from the settings
// of "QtProject" (~/.config/QtProject.conf and /etc/xdg/QtProject.conf) when it is made,
// and writes them back when it goes. The program keeps nothing between runs and offers
// no earlier folder: those settings are pointed below /dev/null, a file, where no settings
// file can be read and no folder for one be made, not even by root. Qt then treats them as
// empty and drops what the dialog would write (QSettings reports an access error to no one).
void KeepNoSettings() {
  const QString nowhere = QStringLiteral("/dev/null");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, nowhere);
    }
  }
}

}  // namespace

std::u16string ChooseFolder(const std::u16string& prompt, const std::u16string& initialFolder) {
  KeepNoSettings();
  // The option DontUseNativeDialog comes too late for the dialog's constructor, which
  // already makes the desktop's own dialog: under GNOME, GTK's file chooser, whose
  // recent-files list makes ~/.local/share. The application's switch comes before.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  // A desktop folder that does not exist (no desktop on this system) gives the home
  // folder, not whatever folder the program was started in.
  QString start = ToQString(initialFolder);
  if (!start.isEmpty() && !QFileInfo(start).isDir()) start = QDir::homePath();
  QFileDialog dialog(nullptr, ToQString(prompt), start);
  dialog.setObjectName(QStringLiteral("QuillaneFolderChooser"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  // Qt's dialog confirms only a folder that exists; the answer is that folder even if
  // it is gone by now, and the save that follows reports the files it cannot write.
  const QFileInfo folder(chosen.first());
  QString path = QDir::cleanPath(folder.absoluteFilePath());
  if (!path.endsWith(u'/')) path += u'/';
  return ToU16(path);
}

std::u16string DesktopFolder() {
  return ToU16(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

void SetTextLanguage(const std::u16string& tag) {
  // Qt's own texts are English; another language comes from its translations. The
  // translator belongs to the application object and goes with it.
  static QPointer<QTranslator> qtTexts;
  if (qtTexts != nullptr) {
    QApplication::removeTranslator(qtTexts);
    delete qtTexts;
  }
  if (tag == u"en" || QCoreApplication::instance() == nullptr) return;
  auto* texts = new QTranslator(QCoreApplication::instance());
  if (texts->load(QStringLiteral("qtbase_") + ToQString(tag),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(texts);
    qtTexts = texts;
  } else {
    delete texts;
  }
}

void DeclareFileType(const std::u16string&, const std::string&) {}
