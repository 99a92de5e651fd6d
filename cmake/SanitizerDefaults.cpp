// The options every program of a sanitizer build starts with; ASAN_OPTIONS
// given in the environment add to them and override them.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    // The runtime's hook of __tls_get_addr (GCC 12) takes a heap block of a
    // library's dynamic thread-local storage that happens to start 16 bytes
    // into a page for the header of a glibc older than 2.25, and hands the
    // leak checker the bogus range it reads there: the checker then crashes
    // at exit ("Tracer caught signal 11") instead of reporting. Whether it
    // happens depends only on where the heap puts that block.
    return "intercept_tls_get_addr=0";
}
