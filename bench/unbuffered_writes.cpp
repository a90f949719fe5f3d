// SDL's disk audio driver writes its file through stdio, whose buffer holds
// back up to two periods of sound. Flushing after each write makes the file
// show every period at the moment the audio thread hands it over, as a sound
// device would take it.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

extern "C" std::size_t fwrite(const void* data, std::size_t size, std::size_t count, std::FILE* stream)
{
    using Write = std::size_t (*)(const void*, std::size_t, std::size_t, std::FILE*);
    static const Write real = [] {
        Write found = nullptr;
        void* symbol = dlsym(RTLD_NEXT, "fwrite");
        std::memcpy(&found, &symbol, sizeof found);
        return found;
    }();
    const std::size_t written = real(data, size, count, stream);
    if (stream != stdout && stream != stderr)
        std::fflush(stream);
    return written;
}
