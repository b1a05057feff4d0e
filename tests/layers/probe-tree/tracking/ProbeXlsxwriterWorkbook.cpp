// libxlsxwriter stays inside ui, which links it privately.
#include <xlsxwriter/workbook.h>

int ProbeXlsxwriterWorkbook() {
  return LXW_NO_ERROR;
}
