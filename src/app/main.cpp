/*
 * Fills the creation table first, because the start-up receives it read-only.
 */
#include "app/ApplicationForms.h"
#include "app/AutoCreateTable.h"
#include "app/StartUp.h"

int main(int argc, char* argv[]) {
  AutoCreateTable table;
  RegisterApplicationForms(table);
  return StartUp::WinMain(argc, argv, table);
}
