/*
 * Reads the build id out of the program's own loaded image. BuildIdentity passes a string through
 * dl_iterate_phdr to FindBuildId, which walks the note segments and appends the hex digits.
 */
#include "app/runner/build_identity.h"

#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdio>

namespace app {

namespace {

// The first GNU build-id note of the main program's segments, in hex.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) continue;
        // Segment addresses are relative to where the program was loaded, so the load address is
        // added.
        auto* at = reinterpret_cast<const uint8_t*>(info->dlpi_addr + segment.p_vaddr);
        const uint8_t* end = at + segment.p_memsz;
        // Names and descriptors are padded to four bytes: a length of 5 takes up 8, a length of 4
        // stays 4.
        auto aligned = [](size_t n) { return (n + 3) & ~size_t{3}; };
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const uint8_t* name = at + sizeof(ElfW(Nhdr));
            const uint8_t* desc = name + aligned(note->n_namesz);
            if (desc + note->n_descsz > end) break;
            // The name length of 4 counts the closing zero byte, so only three characters are
            // compared.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 &&
                std::string_view(reinterpret_cast<const char*>(name), 3) == "GNU") {
                char hex[3];
                for (uint32_t k = 0; k < note->n_descsz; ++k) {
                    std::snprintf(hex, sizeof hex, "%02x", desc[k]);
                    id += hex;
                }
                return 1;
            }
            at = desc + aligned(note->n_descsz);
        }
    }
    // The first entry is the main program: the libraries are not this build.
    return 1;
}

}  // namespace

const std::string& BuildIdentity() {
    // The search runs once, on the first call; later calls return the same string.
    static const std::string identity = [] {
        std::string id;
        dl_iterate_phdr(FindBuildId, &id);
        return id.empty() ? std::string("unknown") : id;
    }();
    return identity;
}

}  // namespace app
