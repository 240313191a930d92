// Message boxes through the running back end, falling back to stderr.
#include "platform/dialog.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/cp1252.h"
#include "platform/window.h"

namespace {

// Set only through the setters below; askboxhook is asked first and gives the answer,
// messageboxhook only receives the box.
MessageBoxHook messageboxhook = nullptr;
AskBoxHook askboxhook = nullptr;

void TellOnStderr(const char* caption, const char* text)
{
    fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
}

// A box a test's hook takes instead of the screen; true when one did, with its answer.
bool Hooked(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons, BoxAnswer* answer)
{
    if (askboxhook) {
        *answer = askboxhook(caption, text, icon, buttons);
        return true;
    }
    *answer = buttons == BOXBUTTONS_YESNO ? BOXANSWER_NO : BOXANSWER_OK;
    if (messageboxhook) {
        messageboxhook(caption, text);
        return true;
    }
    return false;
}

// Only SDL's back end shows boxes; with any other, or none running, the text goes to stderr.
bool SdlRunning()
{
    return PlatformRunning() && PlatformBackend() == BACKEND_SDL;
}

} // namespace

std::string WrapBoxText(const std::string& text)
{
    std::string wrapped;
    size_t start = 0;
    // Using <= keeps the empty text and a trailing '\n': "a\n" gives "a", then an empty last line,
    // and comes back as "a\n".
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
                // With a '/' at 50 the cut falls after it, at 51, and the slash stays; with
                // neither, the cut is at exactly BOXLINECHARS.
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

// The answer is dropped: an OK box has only one.
void ShowMessageBox(const char* caption, const char* text)
{
    AskMessageBox(caption, text, BOXICON_ERROR, BOXBUTTONS_OK);
}

BoxAnswer AskMessageBox(const char* caption, const char* text, BoxIcon icon, BoxButtons buttons)
{
    caption = caption ? caption : "";
    text = text ? text : "";
    BoxAnswer answer;
    if (Hooked(caption, text, icon, buttons, &answer))
        return answer;
    if (SdlRunning()) {
        const int shown = sdlbackend.messagebox(caption, text, icon, buttons);
        // A negative result means the back end showed no box; stderr and the default answer
        // follow.
        if (shown >= 0)
            return (BoxAnswer)shown;
    }
    TellOnStderr(caption, text);
    return answer;
}

void ShowNoticeBox(const char* caption, const char* text)
{
    caption = caption ? caption : "";
    text = text ? text : "";
    BoxAnswer answer;
    if (Hooked(caption, text, BOXICON_INFORMATION, BOXBUTTONS_OK, &answer))
        return;
    // notice returns false once the box is up; true falls through to stderr.
    if (SdlRunning() && !sdlbackend.notice(caption, text))
        return;
    TellOnStderr(caption, text);
}

bool NoticeBoxOpen()
{
    return SdlRunning() && sdlbackend.noticeopen();
}

void SetMessageBoxHook(MessageBoxHook hook)
{
    messageboxhook = hook;
}

void SetAskBoxHook(AskBoxHook hook)
{
    askboxhook = hook;
}
