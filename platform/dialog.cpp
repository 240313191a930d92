// Message boxes through the running back end, falling back to stderr.
#include "platform/dialog.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/cp1252.h"
#include "platform/window.h"

namespace {

MessageBoxHook messageboxhook = nullptr;
AskBoxHook askboxhook = nullptr;

} // namespace

std::string WrapBoxText(const std::string& text)
{
    std::string wrapped;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        while (line.size() > BOXLINECHARS) {
            // At the last space that keeps the line short enough; a path without one after a '/'.
            size_t cut = line.rfind(' ', BOXLINECHARS);
            size_t next = cut + 1;
            if (cut == std::string_view::npos || cut == 0) {
                cut = line.rfind('/', BOXLINECHARS - 1);
                cut = cut == std::string_view::npos || cut == 0 ? BOXLINECHARS : cut + 1;
                next = cut;
            }
            wrapped.append(line.substr(0, cut));
            wrapped += '\n';
            line.remove_prefix(next);
        }
        wrapped.append(line);
        if (end == text.size())
            break;
        wrapped += '\n';
        start = end + 1;
    }
    return wrapped;
}

void ShowMessageBox(const char* caption, const char* text)
{
    AskMessageBox(caption, text, BOXICON_ERROR, BOXBUTTONS_OK);
}

BoxAnswer AskMessageBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons)
{
    if (!caption)
        caption = "";
    if (!text)
        text = "";
    if (askboxhook)
        return askboxhook(caption, text, icon, buttons);
    const BoxAnswer unanswered = buttons == BOXBUTTONS_YESNO ? BOXANSWER_NO : BOXANSWER_OK;
    if (messageboxhook) {
        messageboxhook(caption, text);
        return unanswered;
    }
    const std::string caption8 = Cp1252ToUtf8(caption);
    const std::string text8 = Cp1252ToUtf8(text);
    if (PlatformRunning() && PlatformBackend() == BACKEND_SDL) {
        // The system's box is as wide as its longest line: it must fit the smallest screen.
        const std::string lines8 = Cp1252ToUtf8(WrapBoxText(text));
        const int answer = sdlbackend.messagebox(caption8.c_str(), lines8.c_str(), icon, buttons);
        if (answer >= 0)
            return (BoxAnswer)answer;
    }
    fprintf(stderr, "%s: %s\n", caption8.c_str(), text8.c_str());
    return unanswered;
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    messageboxhook = hook;
}

void SetAskBoxHook(AskBoxHook hook)
{
    askboxhook = hook;
}
