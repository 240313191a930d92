// The longest message boxes of the updater and the installer, with long paths, shown one after another
// through the programs' own code and the system's boxes, for box_fit.sh to measure. Each box's caption
// goes to stdout as it opens.
#include <cstdio>
#include <string>

#include "installer/installer.h"
#include "installer/paths.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "update/updater.h"
#include "update/version.h"
#include "update/worker.h"

namespace {

void Show(const char* caption, const std::string& text)
{
    printf("%s\n", caption);
    fflush(stdout);
    AskMessageBox(caption, text.c_str(), BOXICON_ERROR, BOXBUTTONS_OK);
}

} // namespace

int main()
{
    if (StartPlatform(BACKEND_SDL))
        return 2;
    const std::string home = "/home/a-player-whose-name-is-rather-long-indeed";
    const std::string system = "/usr/local/share/games/strategy/turn-based/fantasy/for-everyone-on-this-machine";
    Show("Error", SystemFolderRefusal(system, home.c_str()));
    Show("Error", SystemFolderRefusal("/usr/local", home.c_str()));
    for (const char* text : { MSG_NOINTERNET, MSG_DOWNLOAD, MSG_DISK, MSG_BADLIST, MSG_UPTODATE, MSG_INSTALL,
                              MSG_TOOSLOW, MSG_NOSERVER, MSG_REPAIR })
        Show("Gorvanel Update", text);
    // The programs' own boxes: a file the updater needs, the installer's package, neither of them here.
    printf("Error\n");
    fflush(stdout);
    RequireFile((home + "/Games/Gorvanel/a-folder-that-is-not-there/and-a-file-missing-from-it.dll").c_str());
    printf("Install Error\n");
    fflush(stdout);
    LoadInstallPackage();
    StopPlatform();
    return 0;
}
