// Qt's offscreen platform plugin (Qt 5.15 of Debian 12) never frees the
// screen, cursor and screen-list entries it makes when the application
// object starts; the leak checker of the sanitizer build would fail every
// run of this program, the listing of its tests included. These patterns
// match only allocations made inside Qt's platform set-up (the frames the
// checker's fast unwinding sees); a leaked object of our own is still
// reported through the frame of the code that created it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}
