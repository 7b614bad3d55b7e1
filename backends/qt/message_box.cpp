// The modal message box: caption, text, an OK button, no icon, no owner.
#include <QMessageBox>

#include "backends/qt/toolkit.h"

using namespace qt;

void ShowMessageBox(const std::u16string& caption, const std::u16string& text) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
