#include "window/tsy.h"

#include "disk/ldiskio.h"
#include "language/dialoglan.h"
#include "platform/vcl/rtl/loadstr.h"
#include "platform/vcl/rtl/system.h"
#include "platform/vcl/vcl.h"
#include "resources/strings/string_table.h"
#include "window/dialogdir.h"
#include "window/main.h"

int RunTessaly(int argc, char** argv) {
  SetProgramArguments(argc, argv);
  InstallStringTable(StringTable());
  {
    // The run-time and class library's own initialisation come first...
    vcl::VclStartup classLibrary(argc, argv);
    // ...then the modules in their order: raw disk access registers its
    // shut-down and may warn before any window exists.
    LDiskIOInit();

    Application->Initialize();
    Application->SetTitle("Tessaly");
    Application->CreateForm(MainForm);
    Application->CreateForm(DialogSelectDir);
    Application->CreateForm(DialogLanguage);
    Application->Run();

    // The application's clean-up (registered last, so run first) destroys
    // the forms; the disk module's shut-down follows.
    RunExitProcs();
  }
  return 0;
}
