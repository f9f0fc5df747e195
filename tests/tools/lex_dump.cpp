// Developer's token dump of a source file, in the form of the lexer
// fixtures' .expect files (token id, class, data type, text), followed by
// the diagnostics.
//
// usage: lex_dump FILE [DIALECT]
#include <cstdio>
#include <string>

#include "driver/drv.hpp"
#include "lexer/lex_fixture.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: lex_dump FILE [DIALECT]\n", stderr);
        return 2;
    }
    core_SetDefaults();
    if (argc == 3) {
        int64_t dialect = core_FindDialect(argv[2]);
        if (dialect < 0) {
            std::fprintf(stderr, "lex_dump: unknown dialect %s\n", argv[2]);
            return 2;
        }
        core_SetOption(CORE_OPT_LANG, dialect);
    }
    drv_ConnectLayers();
    err_SetOutput(lextest::captureDiagnostics);
    core_BeginModule(true, "", 1);
    coreEnv.fileName = argv[1];
    coreEnv.fileNum = core_FileOpen(argv[1], CORE_FILEMODE_READ);
    if (coreEnv.fileNum == 0) {
        std::fprintf(stderr, "lex_dump: cannot open %s\n", argv[1]);
        return 1;
    }
    coreEnv.fileEncoding = lex_DetectEncoding(coreEnv.fileNum);
    lex_Init(true, false);
    std::fputs(lextest::joinLines(lextest::dumpAll()).c_str(), stdout);
    std::fputs(lextest::diagnostics.c_str(), stdout);
    core_FileClose(coreEnv.fileNum);
    coreEnv.fileNum = 0;
    core_EndModule();
    return 0;
}
