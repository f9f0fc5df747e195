// Linking executables and dynamic libraries: the linker command line for
// every target, the response file, the gold probe and the finishing steps
// (import libraries, the DOS stack size, the Xbox conversion).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/core.hpp"
#include "core/error.hpp"
#include "core/util.hpp"
#include "driver/drv_steps.hpp"

namespace {


// Builds the linker's command line from drvCtx and the options record, runs it and finishes the
// result for the target. drv_Link appends to one DRV_CMDLINE in a fixed sequence: options, start
// files, objects, libraries, end files. A DOS dynamic library branches off early to linkDxe, and
// DOS and JS lines are first moved into a response file. After a successful link, a Windows
// dynamic library gets an import library made from the definition file the linker wrote, a DOS
// program has its stack size patched in, and an Xbox program is converted. A failure in these
// steps comes back to the caller as false.
void println(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

// " " and a quoted value
void quoted(DRV_CMDLINE& cmd, const std::string& value) {
    drv_CmdAdd(cmd, " ");
    drv_CmdAddQuoted(cmd, value);
}

// Completes a command line on which drv_Link has already put the output name. The options added
// here are those of dxe3gen, not of ld, so none of the later steps of drv_Link apply.
bool linkDxe(DRV_CMDLINE& cmd) {
    const std::string& out = drvCtx.outName;
    drv_CmdAdd(cmd, " -I ");
    // the import library: "lib" goes in front of the whole name, directory included
    drv_CmdAddQuoted(cmd, "lib" + util_StripExtension(out) + "_il.a");
    drv_CmdAdd(cmd, " -U");
    for (const std::string& obj : drvCtx.objectFiles) quoted(cmd, obj);
    if (!drvCtx.libraryFiles.empty()) {
        drv_CmdAdd(cmd, " -lc");
        for (const std::string& lib : drvCtx.libraryFiles) quoted(cmd, lib);
    }
    // A value the user has set wins, and an empty one counts as unset. setenv changes the driver's
    // own environment, which the tool started afterwards inherits.
    const char* current = std::getenv("DXE_LD_LIBRARY_PATH");
    if (!current || !*current) {
        const std::string value = drvCtx.libDir + "/";
        setenv("DXE_LD_LIBRARY_PATH", value.c_str(), 1);
        if (drvCtx.verbose) println("DXE_LD_LIBRARY_PATH=" + value);
    }
    return drv_RunTool("making DXE", DRV_TOOL_DXE3GEN, cmd);
}

// Overwrites four bytes at offset 0x214 of the finished executable with the stack size. The bytes
// are split by hand so that the low one comes first on any host: 1048576 (0x00100000) is stored as
// 00 00 10 00. Only the low 32 bits of the option are kept.
bool patchDosStackSize() {
    int fd = ::open(drvCtx.outName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const uint32_t size = static_cast<uint32_t>(core_GetOption(CORE_OPT_STACKSIZE));
    const unsigned char bytes[4] = {static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
                                    static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    bool ok = ::pwrite(fd, bytes, 4, 0x214) == 4;
    // close stands first in the expression so that the descriptor is released even when the write
    // fell short; a failing close also makes the result false.
    return ::close(fd) == 0 && ok;
}

// Runs cxbe on the linker's output, which serves only as input here: the lasting result is the
// file ending in .xbe. The linked file is removed only after the converter returned 0, so a failed
// conversion leaves it in place.
bool convertXbox() {
    const std::string& out = drvCtx.outName;
    const std::string base = util_StripExtension(out);
    // An empty title falls back to the output name without its extension, and the choice is
    // written back to drvCtx.
    if (drvCtx.title.empty()) drvCtx.title = base;
    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "-TITLE:");
    drv_CmdAddQuoted(cmd, drvCtx.title);
    drv_CmdAdd(cmd, " ");
    if (core_GetOption(CORE_OPT_DEBUGINFO)) {
        drv_CmdAdd(cmd, "-DUMPINFO:");
        drv_CmdAddQuoted(cmd, base + ".cxbe");
    }
    drv_CmdAdd(cmd, " -OUT:");
    drv_CmdAddQuoted(cmd, base + ".xbe");
    quoted(cmd, out);
    if (drvCtx.verbose) println(drv_ZoneLabel("cxbe") + drv_CmdText(cmd));
    const std::string path = drv_FindTool(DRV_TOOL_CXBE);
    // without -v the converter's chatter is not shown
    const int status = drv_RunProgram(path, drv_CmdArgs(cmd), !drvCtx.verbose);
    // A negative status is kept apart from an exit code of the converter. It is reported as error
    // 91 with the tool's path, while a non-zero exit code is mentioned only in verbose mode.
    if (status < 0) {
        drv_ReportError(91, path, ERR_FLAG_COLON | ERR_FLAG_QUOTE);
        return false;
    }
    if (status != 0) {
        if (drvCtx.verbose) println("cxbe failed: exit code " + std::to_string(status));
        return false;
    }
    if (drv_CheckOutputFile(out)) ::unlink(out.c_str());
    return true;
}

}  // namespace

// Searches the text that ld prints for --version. Nothing is cached, so each call for a target
// other than Solaris starts the tool again.
bool drv_LinkerIsGold() {
    if (core_GetOption(CORE_OPT_TARGETOS) == TARGET_OS_SOLARIS) return false;
    return drv_ReadCommandOutputLine(drv_FindTool(DRV_TOOL_LD), {"--version"}).find("GNU gold") != std::string::npos;
}

// The ELF test comes first, so that for other targets ld is not started just to learn its version.
bool drv_ElfLinkerIsGold() { return core_IsTargetElf() && drv_LinkerIsGold(); }

// Moves the whole command line into a file and leaves args holding just "@" and that file's path,
// so the caller can pass the same object on to drv_RunTool. When it returns false, args still
// holds the full line. A kept file lies in the output's directory, otherwise in the temporary one.
bool drv_LinkWithResponseFile(DRV_CMDLINE& args) {
    // never the fixed name itself when it exists: a user's file, or another build's
    const std::string dir = drvCtx.keepIntermediate ? util_DirectoryPart(drvCtx.outName) : drv_TempDir() + "/";
    const std::string path = drv_CreateUniqueFile(dir, "ldopt", ".tmp");
    if (path.empty()) return false;
    // Registered before the write, so that a partly written file is deleted at exit too.
    if (!drvCtx.keepIntermediate) drv_AddTempFile(path);
    if (!drv_WriteFile(path, drv_CmdResponseText(args) + "\n")) return false;
    // The options are printed now because the next statement empties args; after that only the "@"
    // form is left to show.
    if (drvCtx.verbose) println(drv_ZoneLabel("ld options in '" + path + "'") + drv_CmdText(args));
    args = DRV_CMDLINE{};
    drv_CmdAdd(args, "@");
    drv_CmdAddPlain(args, path);
    return true;
}

// Carries out the link step and returns false at the first failure. The sequence of the sections
// below is part of the result, because ld takes its input files from left to right.
bool drv_Link() {
    // Must come first: the output name is what ownBase, defFile and the checks below are derived
    // from.
    drv_SetOutputName();
    const int64_t os = core_GetOption(CORE_OPT_TARGETOS);
    const int64_t family = core_GetCpuFamily();
    const int64_t outType = core_GetOption(CORE_OPT_OUTTYPE);
    const bool dll = outType == CORE_OUTTYPE_DYNAMICLIB;
    const bool pic = core_GetOption(CORE_OPT_PIC) != 0;
    const bool profile = core_GetOption(CORE_OPT_PROFILE) != 0;
    const bool unixLike = drv_IsUnixLikeTarget(os);
    const bool windows = os == TARGET_OS_WIN32 || os == TARGET_OS_CYGWIN;
    const std::string& out = drvCtx.outName;
    if (!drv_CheckOutputFile(out)) return false;

    std::string ownBase;
    if (dll) {
        ownBase = util_StripPath(util_StripExtension(out));
        // On Unix-like targets "out/libfoo.so" becomes "foo", the form in which a library is named
        // after -l, so it can be compared with the names in srcLibs. Elsewhere the prefix stays.
        if (unixLike && ownBase.rfind("lib", 0) == 0) ownBase = ownBase.substr(3);
    }
    // One name for two uses: ld writes this file through --output-def, and drv_MakeImportLibrary
    // reads it after the link.
    const std::string defFile = util_StripExtension(out) + ".def";

    DRV_CMDLINE cmd;
    auto add = [&](std::string_view text) { drv_CmdAdd(cmd, text); };
    auto lib = [&](const char* name) { drv_QuotedLibDirFile(cmd, name); };

    // 1. emulation
    if (os == TARGET_OS_WIN32) {
        // A CPU family without a branch gets no -m option, which leaves ld at its default
        // emulation.
        if (family == CPU_FAMILY_X86) add("-m i386pe ");
        else if (family == CPU_FAMILY_X86_64) add("-m i386pep ");
    } else if (os == TARGET_OS_LINUX) {
        if (family == CPU_FAMILY_X86) add("-m elf_i386 ");
        else if (family == CPU_FAMILY_X86_64) add("-m elf_x86_64 ");
        else if (family == CPU_FAMILY_ARM) add("-m armelf_linux_eabi ");
    } else if (os == TARGET_OS_DARWIN) {
        if (family == CPU_FAMILY_X86) add("-arch i386 ");
        else if (family == CPU_FAMILY_X86_64) add("-arch x86_64 ");
        else if (family == CPU_FAMILY_ARM) add("-arch armv6 ");
    }
    // 2. output
    add("-o ");
    drv_CmdAddQuoted(cmd, out);
    // 3. DOS dynamic modules go through dxe3gen
    if (os == TARGET_OS_DOS && dll) return linkDxe(cmd);

    // 4. target options
    if (windows) {
        // ld does not know the driver's word "gui", so it is translated to "windows"; other
        // non-empty words pass unchanged.
        if (drvCtx.subsystem.empty()) drvCtx.subsystem = "console";
        else if (drvCtx.subsystem == "gui") drvCtx.subsystem = "windows";
        add(" -subsystem ");
        drv_CmdAddPlain(cmd, drvCtx.subsystem);
        if (dll) {
            add(" --dll --enable-stdcall-fixup");
            // On 32-bit x86 a stdcall symbol has a leading underscore and the size of its
            // arguments appended: three arguments of 4 bytes give "@12". Other families use the
            // plain name.
            add(family == CPU_FAMILY_X86 ? " -e _DllMainCRTStartup@12" : " -e DllMainCRTStartup");
        }
    } else if (unixLike) {
        if (dll) {
            add(" -shared -h");
            // The name recorded in the library carries no directory, because programs linked
            // against it ask the loader for exactly this name.
            drv_CmdAddPlain(cmd, util_StripPath(out));
        } else {
            // The path of the program loader is stored in the executable. Where no case matches,
            // no option is added and the linker's own default applies.
            switch (os) {
                case TARGET_OS_LINUX:
                    switch (family) {
                        case CPU_FAMILY_X86: add(" -dynamic-linker /lib/ld-linux.so.2"); break;
                        case CPU_FAMILY_X86_64: add(" -dynamic-linker /lib64/ld-linux-x86-64.so.2"); break;
                        case CPU_FAMILY_ARM: add(" -dynamic-linker /lib/ld-linux-armhf.so.3"); break;
                        case CPU_FAMILY_AARCH64: add(" -dynamic-linker /lib/ld-linux-aarch64.so.1"); break;
                        default: break;
                    }
                    break;
                case TARGET_OS_FREEBSD: add(" -dynamic-linker /libexec/ld-elf.so.1"); break;
                case TARGET_OS_DRAGONFLY: add(" -dynamic-linker /libexec/ld-elf.so.2"); break;
                case TARGET_OS_SOLARIS: add(" --dynamic-linker /lib/64/ld.so.1"); break;
                case TARGET_OS_OPENBSD: add(" -dynamic-linker /usr/libexec/ld.so"); break;
                case TARGET_OS_NETBSD: add(" -dynamic-linker /usr/libexec/ld.elf_so"); break;
                default: break;
            }
        }
        // Puts the global symbols of an executable into its dynamic symbol table too, so that
        // libraries loaded at run time can refer to them.
        if ((dll || core_GetOption(CORE_OPT_EXPORT)) && os != TARGET_OS_SOLARIS) add(" --export-dynamic");
    } else if (os == TARGET_OS_XBOX) {
        add(" -nostdlib --file-alignment 0x20 --section-alignment 0x20 -shared");
    } else if (os == TARGET_OS_JS) {
        add(" -O" + std::to_string(core_GetOption(CORE_OPT_OPTLEVEL)));
        add(" -Wno-warn-absolute-paths");
        // Each entry becomes its own "-s NAME=VALUE" pair. TOTAL_MEMORY is a byte count: 64 * 1024
        // * 1024 = 67108864.
        for (const char* s : {"CASE_INSENSITIVE_FS=1", "TOTAL_MEMORY=67108864", "ALLOW_MEMORY_GROWTH=1",
                              "RETAIN_COMPILER_SETTINGS=1", "ASYNCIFY=1"}) {
            add(" -s ");
            add(s);
        }
        add(" --shell-file");
        lib("zv_shell.html");
        add(" --post-js");
        lib("zv_rtlib.js");
        if (drvCtx.subsystem.empty()) {
            add(" --post-js");
            lib("termlib_min.js");
        }
    }

    // 5. linker script
    if (os == TARGET_OS_DOS) {
        add(" -T ");
        drv_CmdAddQuoted(cmd, drv_LibDirPath("i386go32.x"));
    } else if (core_GetOption(CORE_OPT_OBJINFO) && os != TARGET_OS_DARWIN && os != TARGET_OS_SOLARIS &&
               os != TARGET_OS_JS && !drv_ElfLinkerIsGold()) {
        // The gold test stands last in the condition, so ld is asked for its version only when all
        // the cheaper tests have passed. A target that is not ELF gets the script without that
        // question.
        add(" -T ");
        drv_CmdAddQuoted(cmd, drv_LibDirPath("zvextra.x"));
    }

    // 6. stack, definition file, entry
    if (windows) {
        const std::string stack = std::to_string(core_GetOption(CORE_OPT_STACKSIZE));
        // The two numbers are the reserved and the committed size. Both are the full stack, so
        // 1048576 gives "--stack 1048576,1048576".
        add(" --stack " + stack + "," + stack);
        if (dll) {
            add(" --output-def ");
            drv_CmdAddQuoted(cmd, defFile);
        }
    } else if (os == TARGET_OS_XBOX) {
        add(" -e _WinMainCRTStartup");
    }

    // 7.-9.
    if (drvCtx.isStatic) add(" -Bstatic");
    if (!drvCtx.mapFile.empty()) {
        // Checked before the link, so an unusable map file name ends the step before the linker
        // has run.
        if (!drv_CheckOutputFile(drvCtx.mapFile)) return false;
        add(" -Map ");
        drv_CmdAddPlain(cmd, drvCtx.mapFile);
    }
    // Stripping is on by default, but debug information and profiling need the symbols, so either
    // of them overrides it.
    if (drvCtx.strip && !core_GetOption(CORE_OPT_DEBUGINFO) && !profile && os != TARGET_OS_DARWIN &&
        os != TARGET_OS_JS)
        add(" -s");

    // 10. library paths
    for (STRING_SET_NODE* n = hash_StrSetFirst(&drvCtx.srcLibPaths); n; n = hash_StrSetNext(n)) {
        add(os == TARGET_OS_JS ? " -L" : " -L ");
        drv_CmdAddQuoted(cmd, zvstr_Text(&n->s));
    }

    // 11. start files
    const bool unixCrt = os == TARGET_OS_LINUX || os == TARGET_OS_FREEBSD || os == TARGET_OS_DRAGONFLY ||
                         os == TARGET_OS_SOLARIS || os == TARGET_OS_OPENBSD || os == TARGET_OS_NETBSD;
    switch (os) {
        case TARGET_OS_WIN32:
            if (dll) {
                lib("dllcrt2.o");
            } else {
                lib("crt2.o");
                // Win32 and Cygwin link the profiling start file in addition to the plain one,
                // whereas DOS, Darwin and the Unix targets put it in the plain one's place.
                if (profile) lib("gcrt2.o");
            }
            lib("crtbegin.o");
            break;
        case TARGET_OS_CYGWIN:
            lib("crt0.o");
            if (!dll && profile) lib("gcrt0.o");
            break;
        case TARGET_OS_DOS: lib(profile ? "gcrt0.o" : "crt0.o"); break;
        case TARGET_OS_XBOX: lib("crt0.o"); break;
        case TARGET_OS_DARWIN:
            if (!dll) lib(profile ? "gcrt1.o" : "crt1.o");
            break;
        default: break;
    }
    if (unixCrt) {
        // A dynamic library has no program entry point, so it leaves out the start file that would
        // call main.
        if (!dll) {
            if (os == TARGET_OS_OPENBSD || os == TARGET_OS_NETBSD) lib(profile ? "gcrt0.o" : "crt0.o");
            else lib(profile ? "gcrt1.o" : "crt1.o");
        }
        // crti.o opens the .init and .fini code that crtn.o closes, so the two must enclose the
        // objects between them. OpenBSD leaves out both; the test here and the one at the end
        // files must stay alike.
        if (os != TARGET_OS_OPENBSD) lib("crti.o");
        // The "S" variant must be paired with crtendS.o below, which is why both are chosen by the
        // same pic flag.
        lib(pic ? "crtbeginS.o" : "crtbegin.o");
    }

#ifdef ZVC_LINK_SANITIZER
    // a build with the sanitizers instruments its runtime: their runtime
    // comes first, as gcc links it
    if (os == TARGET_OS_LINUX) {
        // An empty path means that the file was not found. It is then left out quietly and the
        // link goes on.
        if (!dll && !drv_FindLibDirFile("libasan_preinit.o").empty()) lib("libasan_preinit.o");
        for (const char* so : {"libasan.so", "libubsan.so"})
            if (!drv_FindLibDirFile(so).empty()) lib(so);
    }
#endif

    // 12. runtime start-up object
    if (!drvCtx.noDefLibs && os != TARGET_OS_JS) lib(pic ? "zvrt0pic.o" : "zvrt0.o");

    // 13.-17. objects, the group of library files and libraries
    for (const std::string& obj : drvCtx.objectFiles) quoted(cmd, obj);
    const bool group = os != TARGET_OS_DARWIN && os != TARGET_OS_JS;
    // ld scans the archives between "-(" and "-)" repeatedly until no new symbol is resolved, so
    // libraries that need each other may stand in any order. The targets excluded from the group
    // must also be the ones that skip the closing "-)".
    if (group) quoted(cmd, "-(");
    for (const std::string& f : drvCtx.libraryFiles) quoted(cmd, f);
    for (STRING_SET_NODE* n = hash_StrSetFirst(&drvCtx.srcLibs); n; n = hash_StrSetNext(n)) {
        const std::string name = zvstr_Text(&n->s);
        if (dll && name == ownBase) continue;  // a library never links against itself
        add(" -l");
        drv_CmdAddPlain(cmd, name);
    }
    if (os == TARGET_OS_JS) add(" -lzv");
    else if (os != TARGET_OS_DARWIN) quoted(cmd, "-)");

    // 18. end files
    if (os == TARGET_OS_WIN32) {
        lib("crtend.o");
    } else if (unixCrt) {
        lib(pic ? "crtendS.o" : "crtend.o");
        if (os != TARGET_OS_OPENBSD) lib("crtn.o");
    }

    // 19.-21.
    if (os == TARGET_OS_DARWIN) add(" -macosx_version_min 10.4");
    // Asks for the sorted lookup table over .eh_frame, with which the unwinder finds a function's
    // frame data at run time.
    if (unixLike && (family == CPU_FAMILY_X86_64 || family == CPU_FAMILY_AARCH64 || family == CPU_FAMILY_PPC64 ||
                     family == CPU_FAMILY_PPC64LE))
        add(" --eh-frame-hdr");
    // The text from -Wl goes behind everything the driver added, so where the linker lets a later
    // option win, the user's value counts.
    add(" ");
    add(drvCtx.linkOptions);

    // 22.-23. run the linker
    if ((os == TARGET_OS_DOS || os == TARGET_OS_JS) && !drv_LinkWithResponseFile(cmd)) return false;
    // For DOS and JS the line now names just the response file; the other targets pass all their
    // options directly.
    if (!drv_RunTool("linking", os == TARGET_OS_JS ? DRV_TOOL_EMLD : DRV_TOOL_LD, cmd)) return false;

    // 24. finishing step
    if (windows && dll) return drv_MakeImportLibrary(ownBase, defFile);
    if (os == TARGET_OS_DOS) return patchDosStackSize();
    if (os == TARGET_OS_XBOX) return convertXbox();
    return true;
}

// ---- import libraries --------------------------------------------------------------
bool drv_WriteEmptyDefFile(const std::string& fileName) { return drv_WriteFile(fileName, "EXPORTS\r\n"); }

// Rewrites the definition file in place by way of a second file. A trailing "DATA" is cut off, so
// "foo @1 DATA" becomes "foo @1 " with the blank kept, and dlltool no longer sees a data export.
// An empty file stays empty.
bool drv_CleanDefFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    // The new file is created in the same directory as the old one, so the final rename does not
    // have to cross file systems.
    const std::string clean =
        drv_CreateUniqueFile(util_DirectoryPart(fileName), util_StripPath(util_StripExtension(fileName)), ".clean.def");
    if (clean.empty()) return false;
    std::string text;
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary and getline removes only the line feed. With the carriage return
        // left on, "DATA" would not be found at the end and the output would get two carriage
        // returns.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 4 && line.compare(line.size() - 4, 4, "DATA") == 0) line.resize(line.size() - 4);
        text += line + "\r\n";
    }
    if (!drv_WriteFile(clean, text)) {
        ::unlink(clean.c_str());
        return false;
    }
    in.close();
    ::unlink(fileName.c_str());
    return std::rename(clean.c_str(), fileName.c_str()) == 0;
}

// Expects the definition file that the linker has just written, cleans it and lets dlltool build
// the import library from it.
bool drv_MakeImportLibrary(const std::string& baseName, const std::string& defFile) {
    if (!drv_CheckOutputFile(defFile) || !drv_CleanDefFile(defFile)) return false;
    {
        // Opened at its end, so the position is the file's size. An empty file is replaced by one
        // with a bare EXPORTS line. The block closes the stream before dlltool reads the file.
        std::ifstream probe(defFile, std::ios::binary | std::ios::ate);
        if (probe && probe.tellg() == 0 && !drv_WriteEmptyDefFile(defFile)) return false;
    }
    const std::string& out = drvCtx.outName;
    // With "bin/foo.dll" as output and "foo" as base name this gives "bin/libfoo.dll.a".
    const std::string importLib = util_DirectoryPart(out) + "lib" + baseName + ".dll.a";
    if (!drv_CheckOutputFile(importLib)) return false;
    DRV_CMDLINE cmd;
    drv_CmdAdd(cmd, "--def ");
    drv_CmdAddQuoted(cmd, defFile);
    drv_CmdAdd(cmd, " --dllname ");
    // This name is stored in the import library and is what Windows looks for when a program
    // starts, so it must not contain the build directory.
    drv_CmdAddQuoted(cmd, util_StripPath(out));
    drv_CmdAdd(cmd, " --output-lib ");
    drv_CmdAddQuoted(cmd, importLib);
    if (!drv_RunTool("creating import library", DRV_TOOL_DLLTOOL, cmd)) return false;
    // Reached only after dlltool succeeded, so after a failure the definition file is left for
    // inspection.
    if (!drvCtx.keepIntermediate) drv_AddTempFile(defFile);
    return true;
}
