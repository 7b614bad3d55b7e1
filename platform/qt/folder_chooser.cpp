// The folder chooser and the desktop folder.
//
// Implemented: Qt's own directory dialog (not the desktop's, which may run in another
// process and could not be answered by the tests), modal to the whole program, with the
// prompt as its title, starting in the initial folder; the answer ends in "/" and is
// empty for a cancel. The dialog itself refuses to confirm anything but a folder on disk. The
// desktop folder is the one the user's XDG settings name.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/qt/toolkit.h"

using namespace qt;

std::u16string ChooseFolder(const std::u16string& prompt, const std::u16string& initialFolder) {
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
