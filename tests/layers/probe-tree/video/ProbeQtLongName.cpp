// Qt's headers under a longer name, through the compiler's own folder.
#include <qt6/QtWidgets/qtwidgets-config.h>

int ProbeQtLongName() {
  return QT_FEATURE_itemviews;
}
