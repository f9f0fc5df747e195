// The 64-bit generator's peephole optimiser: a table of line pairs with the
// text each becomes (every pattern, the forms that must stay as they are, a
// register still read later, lines the optimiser is not offered), the
// merged texts assembled, and inline assembly and the switch through the
// generator itself.
#include "backend/x86_64/g64_fixture.hpp"

namespace {

using g64test::G64Test;

// Lines joined by "\n"; a line that starts with "!" is written without the
// optimiser, one that starts with "~" is inline assembly.
std::vector<std::pair<std::string, G64_LINEKIND>> linesOf(const std::string& text) {
    std::vector<std::pair<std::string, G64_LINEKIND>> out;
    size_t from = 0;
    // The bound is <= so that the end of the text closes a line too. "a\nb" gives two lines, an
    // empty text gives one line of three blanks, and a newline at the very end would add another
    // such blank line. After the last line from is size + 1, which ends the loop.
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string::npos) nl = text.size();
        std::string l = text.substr(from, nl - from);
        // Set afresh for each line, so a marker holds for its own line only: in "!je .L_1\n!jmp
        // r10" both lines need their "!".
        G64_LINEKIND kind = G64_LINE_SEEN;
        if (!l.empty() && (l[0] == '!' || l[0] == '~')) {
            kind = l[0] == '!' ? G64_LINE_HIDDEN : G64_LINE_OPAQUE;
            // The marker goes before the indentation is added, so "!je .L_1" reaches the optimiser
            // as "   je .L_1" and the marker never shows up in the result.
            l.erase(0, 1);
        }
        // Labels get the three blanks as well: ".L_5:" goes in as "   .L_5:" and is expected back
        // in that form.
        out.emplace_back("   " + l, kind);
        from = nl + 1;
    }
    return out;
}

// The lines as the optimiser leaves them, indented, "\n" after each.
std::string optimised(const std::string& text) { return betest::lf(g64_PeepholeLines(linesOf(text))); }

// One row of the table. Both texts hold lines joined by "\n", each with markers of its own: in may
// use the "!" and "~" that linesOf takes off, out the "@" that indented takes off. The name is
// what a failing row is reported by, so it has to tell the row from its neighbours.
struct PEEPCASE {
    const char* name;
    const char* in;
    const char* out;   // the lines after the optimiser, without their indentation
};

// Expected text: each line indented by three blanks unless it starts with a
// marker written over the indentation.
std::string indented(const std::string& text) {
    std::string out;
    size_t from = 0;
    // Splits the text just as linesOf does, so that a row whose in and out are the same text is
    // also the same number of lines on both sides.
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string::npos) nl = text.size();
        const std::string l = text.substr(from, nl - from);
        // "@#O2mov r11, rdx" becomes "#O2mov r11, rdx", the marker standing where the blanks were,
        // while "#O2mov rcx, r11" becomes "   #O2mov rcx, r11" with the marker after them. The
        // parentheses matter: + binds tighter than ?:, so without them a line with "@" would lose
        // its newline.
        out += (l.rfind("@", 0) == 0 ? l.substr(1) : "   " + l) + "\n";
        from = nl + 1;
    }
    return out;
}

// Each row is also fed to the assembler, so its text must be valid there and its jumps must use
// the labels listed in that test. The end of a row counts as the end of a body, where rax, xmm0
// and xmm1 may still hold a result; the rows that end in "!jmp" avoid this, as the pair of SSE
// rows shows. In the rows of pattern 4 the two displacements are summed: lea r11, -16[rbp] and a
// store to 4[r11] give -16 + 4 = -12[rbp]. Rows expected to stay unchanged guard the conditions of
// a merge.
const PEEPCASE kCases[] = {
    // 0 and 1
    {"self move", "mov rax, rax", "#O0mov rax, rax"},
    {"a 32-bit self move clears the upper half and stays", "mov eax, eax", "mov eax, eax"},
    {"move back", "mov rax, rcx\nmov rcx, rax", "mov rax, rcx\n#O1 mov rcx, rax"},
    {"move back, then the commented line is the remembered one", "mov rax, rcx\nmov rcx, rax\nmov rdx, rcx",
     "mov rax, rcx\n@#O2#O1 mov rcx, rax\n#O2mov rdx, rcx\nmov rdx, rax #Optim 2"},
    {"a 32-bit move back clears the upper half and stays", "mov eax, r11d\nmov r11d, eax",
     "mov eax, r11d\nmov r11d, eax"},
    // 2
    {"register forwarded", "mov r11, rdx\nmov QWORD PTR -8[rbp], r11",
     "@#O2mov r11, rdx\n#O2mov QWORD PTR -8[rbp], r11\nmov QWORD PTR -8[rbp], rdx #Optim 2"},
    {"a store and its reload: the store stays", "mov QWORD PTR -8[rbp], r11\nmov rcx, QWORD PTR -8[rbp]",
     "mov QWORD PTR -8[rbp], r11\n#O2mov rcx, QWORD PTR -8[rbp]\nmov rcx, r11 #Optim 2"},
    {"a store and its reload into xmm", "mov QWORD PTR -8[rbp], r11\nmovq xmm0, QWORD PTR -8[rbp]",
     "mov QWORD PTR -8[rbp], r11\n#O2movq xmm0, QWORD PTR -8[rbp]\nmovq xmm0, r11 #Optim 2"},
    // 3
    {"from xmm through a register", "movq r11, xmm0\nmov rcx, r11",
     "@#O3movq r11, xmm0\n#O3mov rcx, r11\nmovq rcx, xmm0 #Optim 3"},
    {"from xmm through memory", "movsd QWORD PTR -8[rbp], xmm0\nmov r11, QWORD PTR -8[rbp]",
     "movsd QWORD PTR -8[rbp], xmm0\n#O3mov r11, QWORD PTR -8[rbp]\nmovq r11, xmm0 #Optim 3"},
    {"a single from xmm through a register into xmm", "movd r11d, xmm0\nmovd xmm1, r11d",
     "@#O3movd r11d, xmm0\n#O3movd xmm1, r11d\nmovss xmm1, xmm0 #Optim 3"},
    // 4, with the displacement of the store added to the address
    {"store through a lea", "lea r11, -16[rbp]\nmov QWORD PTR [r11], 5",
     "@#O4lea r11, -16[rbp]\n#O4mov QWORD PTR [r11], 5\nmov QWORD PTR -16[rbp], 5 #Optim 4"},
    {"store of a byte register through a lea", "lea r11, -16[rbp]\nmov BYTE PTR [r11], al",
     "lea r11, -16[rbp]\nmov BYTE PTR [r11], al"},
    {"displacement added to a frame address", "lea r11, 16[rbp]\nmov DWORD PTR 4[r11], 5",
     "@#O4lea r11, 16[rbp]\n#O4mov DWORD PTR 4[r11], 5\nmov DWORD PTR 20[rbp], 5 #Optim 4"},
    {"displacement added to a negative frame address", "lea r11, -16[rbp]\nmov DWORD PTR 4[r11], ecx",
     "@#O4lea r11, -16[rbp]\n#O4mov DWORD PTR 4[r11], ecx\nmov DWORD PTR -12[rbp], ecx #Optim 4"},
    {"displacement added to a symbol's address", "lea r11, X[rip+0]\nmov DWORD PTR 4[r11], 5",
     "@#O4lea r11, X[rip+0]\n#O4mov DWORD PTR 4[r11], 5\nmov DWORD PTR X[rip+4], 5 #Optim 4"},
    {"displacement in front of a sum of registers", "lea r11, [r10+r12]\nmov QWORD PTR 8[r11], r9",
     "@#O4lea r11, [r10+r12]\n#O4mov QWORD PTR 8[r11], r9\nmov QWORD PTR 8[r10+r12], r9 #Optim 4"},
    {"a store of the lea's own register", "lea r11, -16[rbp]\nmov QWORD PTR [r11], r11",
     "lea r11, -16[rbp]\nmov QWORD PTR [r11], r11"},
    // 5 and 7
    {"lea copied", "lea r11, -16[rbp]\nmov rcx, r11",
     "@#O5lea r11, -16[rbp]\n#O5mov rcx, r11\nlea rcx, -16[rbp] #Optim 5"},
    {"load through a lea", "lea r11, -16[rbp]\nmov rcx, [r11]",
     "@#O7lea r11, -16[rbp]\n#O7mov rcx, [r11]\nmov rcx, -16[rbp] #Optim 7"},
    {"load with a size through a lea", "lea r11, -16[rbp]\nmov rcx, QWORD PTR [r11]",
     "lea r11, -16[rbp]\nmov rcx, QWORD PTR [r11]"},
    {"a lea followed by an add", "lea r11, -16[rbp]   add r11, 8\nmov rcx, r11",
     "lea r11, -16[rbp]   add r11, 8\nmov rcx, r11"},
    // 6
    {"a load forwarded", "mov rax, QWORD PTR -8[rbp]\nmov rcx, rax\nmov QWORD PTR 32[rsp], rcx\nmov eax, 0",
     "@#O6mov rax, QWORD PTR -8[rbp]\n#O6mov rcx, rax\nmov rcx, QWORD PTR -8[rbp] #Optim 6\n"
     "mov QWORD PTR 32[rsp], rcx\nmov eax, 0"},
    {"a double load forwarded from xmm into a register", "movsd xmm2, QWORD PTR -8[rbp]\nmovq rcx, xmm2",
     "@#O6movsd xmm2, QWORD PTR -8[rbp]\n#O6movq rcx, xmm2\nmov rcx, QWORD PTR -8[rbp] #Optim 6"},
    // 9, the label itself and not one whose name ends in it
    {"jump to the next line", "jmp .L_5\n.L_5:", "@#O9jmp .L_5\n.L_5:"},
    {"jump to another label", "jmp .L_5\n.L_50:", "jmp .L_5\n.L_50:"},
    {"jump to a label whose name ends in the target", "jmp L_5\nXL_5:", "jmp L_5\nXL_5:"},
    // 10, a lea of a label jumps to the label
    {"jump through a loaded register", "mov r11, QWORD PTR -8[rbp]\njmp r11",
     "@#10mov r11, QWORD PTR -8[rbp]\n#10jmp r11\njmp QWORD PTR -8[rbp] #Optim 10"},
    {"jump through the address of a label", "lea r11, L[rip+0]\njmp r11", "@#10lea r11, L[rip+0]\n#10jmp r11\njmp L #Optim 10"},
    {"jump through a computed address", "lea r11, [r10+8]\njmp r11", "lea r11, [r10+8]\njmp r11"},
    // 13 and 14
    {"compare of a copy", "mov r10, rcx\ncmp r10, 5", "@#13mov r10, rcx\n#13cmp r10, 5\ncmp rcx, 5 #Optim 13"},
    {"compare with a load", "mov r10, QWORD PTR -8[rbp]\ncmp rax, r10",
     "@#14mov r10, QWORD PTR -8[rbp]\n#14cmp rax, r10\ncmp rax, QWORD PTR -8[rbp] #Optim 14"},
    {"compare of another width", "mov r10, QWORD PTR -8[rbp]\ncmp eax, r10d", "mov r10, QWORD PTR -8[rbp]\ncmp eax, r10d"},
    {"compare after a lea", "lea r11, -16[rbp]\ncmp r11, 5", "lea r11, -16[rbp]\ncmp r11, 5"},
    {"compare after nothing", "cmp r11, 5", "cmp r11, 5"},
    {"a compared copy that a jump goes through", "mov r10, rcx\ncmp r10, 5\n!je .L_1\n!jmp r10",
     "mov r10, rcx\ncmp r10, 5\nje .L_1\njmp r10"},
    // 15 and 16
    {"SSE operation from memory", "movsd xmm1, QWORD PTR -8[rbp]\naddsd xmm0, xmm1\n!jmp .L_1",
     "@#15movsd xmm1, QWORD PTR -8[rbp]\n#15addsd xmm0, xmm1\naddsd xmm0, QWORD PTR -8[rbp] #Optim 15\njmp .L_1"},
    {"SSE operation whose operand register is a result register at the end",
     "movsd xmm1, QWORD PTR -8[rbp]\naddsd xmm0, xmm1", "movsd xmm1, QWORD PTR -8[rbp]\naddsd xmm0, xmm1"},
    {"a 32-bit store and its reload", "mov DWORD PTR -4[rbp], r8d\nmov ecx, DWORD PTR -4[rbp]",
     "mov DWORD PTR -4[rbp], r8d\n#16mov ecx, DWORD PTR -4[rbp]\nmov ecx, r8d #Optim 16"},
    {"a 32-bit store and its reload into xmm", "mov DWORD PTR -4[rbp], r8d\nmovd xmm0, DWORD PTR -4[rbp]",
     "mov DWORD PTR -4[rbp], r8d\n#16movd xmm0, DWORD PTR -4[rbp]\nmovd xmm0, r8d #Optim 16"},
    // the register that a merge would no longer write is read later
    {"read again", "mov r11, QWORD PTR -8[rbp]\nmov rcx, r11\nadd rcx, r11",
     "mov r11, QWORD PTR -8[rbp]\nmov rcx, r11\nadd rcx, r11"},
    {"read by a division", "mov rax, QWORD PTR -8[rbp]\nmov rdx, rax\nsar rdx, 63\nidiv r11",
     "mov rax, QWORD PTR -8[rbp]\nmov rdx, rax\nsar rdx, 63\nidiv r11"},
    {"the result register at the end", "mov rax, QWORD PTR -8[rbp]\nmov rcx, rax", "mov rax, QWORD PTR -8[rbp]\nmov rcx, rax"},
    {"read by inline assembly", "mov r11, QWORD PTR -8[rbp]\nmov rcx, r11\n~mov rdx, 1",
     "mov r11, QWORD PTR -8[rbp]\nmov rcx, r11\nmov rdx, 1"},
    {"read as an address", "mov r10, r11\nmov QWORD PTR [r10], r10", "mov r10, r11\nmov QWORD PTR [r10], r10"},
    {"clobbered by a call", "mov r11, QWORD PTR -8[rbp]\nmov rdi, r11\n!call f",
     "@#O6mov r11, QWORD PTR -8[rbp]\n#O6mov rdi, r11\nmov rdi, QWORD PTR -8[rbp] #Optim 6\ncall f"},
    {"written again before it is read", "mov r11, QWORD PTR -8[rbp]\nmov rcx, r11\n!mov r11d, 1\n!add rcx, r11",
     "@#O6mov r11, QWORD PTR -8[rbp]\n#O6mov rcx, r11\nmov rcx, QWORD PTR -8[rbp] #Optim 6\nmov r11d, 1\nadd rcx, r11"},
    // a LONG counted, compared with a constant and with another in memory
    {"counted in memory", "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -44[rbp], r11d\n!jmp .L_1",
     "inc DWORD PTR -44[rbp] #Optim 17\njmp .L_1"},
    {"a constant added in memory", "movsxd r11, DWORD PTR -44[rbp]\nadd r11, -3\nmov DWORD PTR -44[rbp], r11d",
     "add DWORD PTR -44[rbp], -3 #Optim 17"},
    {"the largest constant added in memory", "movsxd r11, DWORD PTR -44[rbp]\nadd r11, 2147483647\nmov DWORD PTR -44[rbp], r11d",
     "add DWORD PTR -44[rbp], 2147483647 #Optim 17"},
    {"the smallest constant subtracted in memory", "movsxd r11, DWORD PTR -44[rbp]\nsub r11, -2147483648\nmov DWORD PTR -44[rbp], r11d",
     "sub DWORD PTR -44[rbp], -2147483648 #Optim 17"},
    {"counted, then the flags are read", "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -44[rbp], r11d\n!js .L_1",
     "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -44[rbp], r11d\njs .L_1"},
    {"counted, then the register is read", "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -44[rbp], r11d\nmov rcx, r11",
     "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -44[rbp], r11d\nmov rcx, r11"},
    {"stored elsewhere", "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -48[rbp], r11d",
     "movsxd r11, DWORD PTR -44[rbp]\ninc r11\nmov DWORD PTR -48[rbp], r11d"},
    {"counted through its own register", "movsxd r11, DWORD PTR [r11]\ninc r11\nmov DWORD PTR [r11], r11d",
     "movsxd r11, DWORD PTR [r11]\ninc r11\nmov DWORD PTR [r11], r11d"},
    {"compared with a constant in memory", "movsxd r11, DWORD PTR -44[rbp]\ncmp r11, 999\n!jl .L_1",
     "cmp DWORD PTR -44[rbp], 999 #Optim 18\njl .L_1"},
    {"compared, then the sign read", "movsxd r11, DWORD PTR -44[rbp]\ncmp r11, 999\n!js .L_1",
     "movsxd r11, DWORD PTR -44[rbp]\ncmp r11, 999\njs .L_1"},
    {"two compared in memory", "movsxd r11, DWORD PTR -44[rbp]\nmovsxd r10, DWORD PTR -64[rbp]\ncmp r11, r10\n!jb .L_1",
     "mov r11d, DWORD PTR -44[rbp] #Optim 19\ncmp r11d, DWORD PTR -64[rbp] #Optim 19\njb .L_1"},
    {"two compared, the first read again", "movsxd r11, DWORD PTR -44[rbp]\nmovsxd r10, DWORD PTR -64[rbp]\ncmp r11, r10\n!jl .L_1\nmov rcx, r11",
     "movsxd r11, DWORD PTR -44[rbp]\nmovsxd r10, DWORD PTR -64[rbp]\ncmp r11, r10\njl .L_1\nmov rcx, r11"},
    // a frame slot loaded into a register that still holds it
    {"loaded again", "mov r11, QWORD PTR -48[rbp]\nmovsd xmm0, QWORD PTR 24[r11]\nmovsd QWORD PTR 16[r11], xmm0\n"
     "!mov r11, QWORD PTR -48[rbp]\nmovsd xmm0, QWORD PTR 8[r11]",
     "mov r11, QWORD PTR -48[rbp]\nmovsd xmm0, QWORD PTR 24[r11]\nmovsd QWORD PTR 16[r11], xmm0\n"
     "movsd xmm0, QWORD PTR 8[r11]"},
    {"loaded again past a conditional jump", "mov r11, QWORD PTR -48[rbp]\ncmp QWORD PTR [r11], 0\n!je .L_1\n"
     "!mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 1",
     "mov r11, QWORD PTR -48[rbp]\ncmp QWORD PTR [r11], 0\nje .L_1\nmov QWORD PTR [r11], 1"},
    {"loaded again after a label", "mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 1\n!.L_1:\n"
     "!mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 2",
     "mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 1\n.L_1:\nmov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 2"},
    {"loaded again after a store to the slot", "mov r11, QWORD PTR -48[rbp]\nmov DWORD PTR -44[rbp], 0\n"
     "!mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 2",
     "mov r11, QWORD PTR -48[rbp]\nmov DWORD PTR -44[rbp], 0\nmov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 2"},
    {"loaded again after the register changed", "mov r11, QWORD PTR -48[rbp]\nadd r11, 8\n!mov r11, QWORD PTR -48[rbp]\n"
     "mov QWORD PTR [r11], 2",
     "mov r11, QWORD PTR -48[rbp]\nadd r11, 8\nmov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], 2"},
    {"loaded again after a division", "mov rdx, QWORD PTR -48[rbp]\ncqo\n!mov rdx, QWORD PTR -48[rbp]\nmov QWORD PTR [rdx], 2",
     "mov rdx, QWORD PTR -48[rbp]\ncqo\nmov rdx, QWORD PTR -48[rbp]\nmov QWORD PTR [rdx], 2"},
    {"loaded again after a call", "mov r12, QWORD PTR -48[rbp]\n!call f\n!mov r12, QWORD PTR -48[rbp]\nmov QWORD PTR [r12], 2",
     "mov r12, QWORD PTR -48[rbp]\ncall f\nmov r12, QWORD PTR -48[rbp]\nmov QWORD PTR [r12], 2"},
    {"loaded again where a frame address is taken", "mov r11, QWORD PTR -48[rbp]\nlea r10, -88[rbp]\n"
     "!mov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], r10",
     "mov r11, QWORD PTR -48[rbp]\nlea r10, -88[rbp]\nmov r11, QWORD PTR -48[rbp]\nmov QWORD PTR [r11], r10"},
    // a conditional jump over a jump
    {"a jump over a jump", "cmp r11, 5\n!jl .L_1\n!jmp .L_5\n!.L_1:\nmov rax, 1",
     "cmp r11, 5\njge .L_5 #Optim 21\n@   #21jmp .L_5\n.L_1:\nmov rax, 1"},
    {"a jump over a jump to a label further on", "cmp r11, 5\n!jl .L_1\n!jmp .L_5\n!.L_50:\n!.L_1:",
     "cmp r11, 5\njl .L_1\njmp .L_5\n.L_50:\n.L_1:"},
    {"a float compare over a jump", "ucomisd xmm0, xmm1\n!jp .L_1\n!jb .L_1\n!jmp .L_5\n!.L_1:",
     "ucomisd xmm0, xmm1\njp .L_1\njae .L_5 #Optim 21\n@   #21jmp .L_5\n.L_1:"},
    // a DOUBLE waiting in an xmm register
    {"parked", "movq r11, xmm0\nmovsd xmm0, QWORD PTR -16[rbp]\nmulsd xmm0, QWORD PTR -24[rbp]\nmovaps xmm1, xmm0\n"
     "movq xmm0, r11\naddsd xmm0, xmm1\nmovsd QWORD PTR -32[rbp], xmm0",
     "movaps xmm15, xmm0 #Optim 22\nmovsd xmm0, QWORD PTR -16[rbp]\nmulsd xmm0, QWORD PTR -24[rbp]\nmovaps xmm1, xmm0\n"
     "movaps xmm0, xmm15 #Optim 22\naddsd xmm0, xmm1\nmovsd QWORD PTR -32[rbp], xmm0"},
    {"parked, read again after", "movq r11, xmm0\nmovsd xmm0, QWORD PTR -16[rbp]\nmovq xmm0, r11\nmov QWORD PTR -8[rbp], r11",
     "movq r11, xmm0\nmovsd xmm0, QWORD PTR -16[rbp]\nmovq xmm0, r11\nmov QWORD PTR -8[rbp], r11"},
    {"parked across a call", "movq r11, xmm0\n!call f\nmovq xmm0, r11\naddsd xmm0, xmm1",
     "movq r11, xmm0\ncall f\nmovq xmm0, r11\naddsd xmm0, xmm1"},
    {"parked with xmm15 named", "movq r11, xmm0\nmovsd xmm0, xmm15\nmovq xmm0, r11\naddsd xmm0, xmm1",
     "movaps xmm14, xmm0 #Optim 22\nmovsd xmm0, xmm15\nmovaps xmm0, xmm14 #Optim 22\naddsd xmm0, xmm1"},
    {"copied through a general register", "!movq rax, xmm10\n!movq xmm8, rax\ninc r15d\n!jmp .L_5",
     "movaps xmm8, xmm10 #Optim 23\n@   #23movq xmm8, rax\ninc r15d\njmp .L_5"},
    {"copied through a result register at the end", "!movq rax, xmm10\n!movq xmm8, rax",
     "movq rax, xmm10\nmovq xmm8, rax"},
    {"copied, the general register read after", "!movq rax, xmm10\n!movq xmm8, rax\nmov QWORD PTR -8[rbp], rax",
     "movq rax, xmm10\nmovq xmm8, rax\nmov QWORD PTR -8[rbp], rax"},
    // an index scaled in its memory operand
    {"an index scaled", "!movsxd r11, r15d\n!shl r11, 2\n!lea r10, A[rip]\n!mov eax, DWORD PTR [r10+r11]\n!jmp .L_5",
     "movsxd r11, r15d\n#25shl r11, 2\nlea r10, A[rip]\nmov eax, DWORD PTR [r10+r11*4] #Optim 25\njmp .L_5"},
    {"an index scaled past another shift", "!shl r11, 3\n!shl r10, 2\n!mov QWORD PTR [r8+r11], r9\n!jmp .L_5",
     "#25shl r11, 3\nshl r10, 2\nmov QWORD PTR [r8+r11*8], r9 #Optim 25\njmp .L_5"},
    {"an index read again", "!shl r11, 2\n!mov eax, DWORD PTR [r10+r11]\n!mov rcx, r11",
     "shl r11, 2\nmov eax, DWORD PTR [r10+r11]\nmov rcx, r11"},
    {"an index whose shift sets the flags read", "!shl r11, 2\n!mov eax, DWORD PTR [r10+r11]\n!jz .L_5",
     "shl r11, 2\nmov eax, DWORD PTR [r10+r11]\njz .L_5"},
    {"an index shifted by 4", "!shl r11, 4\n!mov eax, DWORD PTR [r10+r11]\n!jmp .L_5",
     "shl r11, 4\nmov eax, DWORD PTR [r10+r11]\njmp .L_5"},
    // lines the optimiser is not offered end a pattern
    {"a line between", "mov r11, rdx\n!mov QWORD PTR -16[rbp], r10\nmov rcx, r11",
     "mov r11, rdx\nmov QWORD PTR -16[rbp], r10\nmov rcx, r11"},
    {"inline assembly is left as written", "~mov rax, rax\n~mov rax, 1\n~mov rcx, rax",
     "mov rax, rax\nmov rax, 1\nmov rcx, rax"},
};

// Keeps the optimisation level that the inherited set-up leaves. MinusO0MergesPairsOnly depends on
// that, so a level raised here would break it.
class G64PeepTest : public G64Test {};

// The passes over a whole body run from -O 1 up.
class G64BodyPassTest : public G64PeepTest {
protected:
    // The inherited set-up runs first, since it starts the target and begins the module. The level
    // is raised after it and before a test begins its procedure, so the whole body is handled at
    // level 1 when end closes it.
    void SetUp() override {
        G64PeepTest::SetUp();
        core_SetOption(CORE_OPT_OPTLEVEL, 1);
    }
};

// Calls the optimiser on the lines directly, without a procedure around them, so a row sees no
// prologue, no frame slots and no register table.
TEST_F(G64PeepTest, EachPairBecomesItsText) {
    // EXPECT and not ASSERT, so that one failing row does not hide the rows after it.
    for (const PEEPCASE& c : kCases) EXPECT_EQ(optimised(c.in), indented(c.out)) << c.name;
}

// Guards against merged lines that look right as text but are no valid instruction, such as an
// operand form that does not exist. The lines that a merge replaces may stay in the text, because
// "#" starts a comment for the assembler; only the new line, with its "#Optim" note behind it, is
// assembled.
TEST_F(G64PeepTest, TheOptimisedTextsAssemble) {
    for (const PEEPCASE& c : kCases) {
        // two instructions on one line, as a lea followed by an add once was: not assembler text
        if (std::string(c.in).find("   add ") != std::string::npos) continue;
        // The rows are fragments whose jump targets, symbols and called function mostly lie
        // outside them. A label is appended only where the text does not define it yet, because
        // defining it twice would be an error of the assembler and fail the row for a reason that
        // has nothing to do with the optimiser.
        std::string text = optimised(c.in);
        // the labels that the jumps name
        for (const char* l : {".L_1", ".L_5", ".L_50", "L_5", "XL_5", "L", "X", "f"})
            if (text.find(std::string(l) + ":") == std::string::npos) text += std::string(l) + ":\n";
        // An empty answer means that the text was accepted; otherwise it holds the assembler's
        // diagnostics, or the word "skip".
        const std::string err = assembles(text);
        // GTEST_SKIP leaves the test at once, so without an assembler the first row already ends
        // it and the whole test is reported as skipped, not as passed.
        if (err == "skip") GTEST_SKIP() << "as is not installed";
        EXPECT_EQ(err, "") << c.name << "\n" << text;
    }
}

// Checks the path from the inline assembly operation to the finished procedure, where the table
// checks only lines already marked as opaque.
TEST_F(G64PeepTest, InlineAssemblyReachesTheTextAsWritten) {
    SYMBOL* p = begin("ASMOK");
    // Chosen to tempt the optimiser: as generated lines, "mov rax, rax" would be commented out as
    // a self move, and the two moves through rax after it form a pair of the kind that is
    // forwarded.
    item("mov rax, rax\nmov eax, eax\nmov rax, 1\nmov rcx, rax\nadd rax, rcx\nmovss xmm0, DWORD PTR [rcx]\n"
         "movd eax, xmm0\npxor xmm0, xmm0");
    g64_Backend.InlineAsm(chain());
    end(p);
    // Read after end, because the lines of a procedure move from the body part to the procedures
    // part when it ends.
    const std::string t = procs();
    // Two searches, as a change leaves two kinds of trace: a marker such as #O0 on a line taken
    // out, and "Optim" behind a line put in. A self move leaves only the first.
    EXPECT_EQ(t.find("#O"), std::string::npos) << t;
    EXPECT_EQ(t.find("Optim"), std::string::npos) << t;
    // One search for the whole block also proves the order of the lines and that nothing was put
    // between them; the three blanks in front are the only change to what was written.
    EXPECT_NE(t.find("   mov rax, rax\n   mov eax, eax\n   mov rax, 1\n   mov rcx, rax\n   add rax, rcx\n"
                     "   movss xmm0, DWORD PTR [rcx]\n   movd eax, xmm0\n   pxor xmm0, xmm0\n"),
              std::string::npos)
        << t;
}

// The same text is written twice with r10 marked as held, once as inline assembly and once as a
// generated line, so that only the way of writing can explain the different outcome.
TEST_F(G64PeepTest, InlineAssemblyLeavesTheRegisterTableAlone) {
    SYMBOL* p = begin("ASMREGS");
    g64_WriteLine("mov rcx, QWORD PTR [r11]", G64_WRITE_INLINE);
    // Seven is just a vreg number to recognise again; it is put into the table directly, without
    // an operation that loads it.
    hold(KREG_R10, 7);
    g64_WriteLine("mov rcx, r10", G64_WRITE_INLINE);
    EXPECT_EQ(entry(KREG_R10), 7);
    // A generated line that reads r10 uses its value up, so the entry is given back. Without this
    // second half the test would also pass if no line ever changed the table.
    g64_WriteLine("mov rcx, r10", G64_WRITE_NORMAL);
    EXPECT_EQ(entry(KREG_R10), G64_REG_FREE);
    end(p);
}

// Merging has to wait for the end of the procedure, because whether r11 may go unwritten depends
// on the lines that follow. Here nothing reads r11 again and it is no result register, so the load
// goes straight into rcx.
TEST_F(G64PeepTest, GeneratedLinesOfABodyAreMergedAtItsEnd) {
    SYMBOL* p = begin("MERGED");
    g64_WriteLine("mov r11, QWORD PTR -8[rbp]");
    g64_WriteLine("mov rcx, r11");
    // Looks at the body part while the procedure is still open: both lines are there, not merged
    // yet.
    EXPECT_EQ(body().find("Optim"), std::string::npos) << "merged when the procedure ends";
    end(p);
    // The first line is searched for without blanks in front because its marker stands in their
    // place; the second keeps its blanks before the marker.
    EXPECT_NE(procs().find("#O6mov r11, QWORD PTR -8[rbp]\n   #O6mov rcx, r11\n   mov rcx, QWORD PTR -8[rbp] #Optim 6\n"),
              std::string::npos)
        << procs();
}

// Two loads are repeated after a store through a pointer. The pointer was made from the record's
// address, so it can reach the record's field but not the separate slot, and only the field has to
// be loaded again.
TEST_F(G64BodyPassTest, ALoadIsRepeatedWhereAnAddressTakenReachesItsSlot) {
    SYMBOL* p = begin("ESCAPE");
    // The number returned is used as a displacement from rbp, which is why it can be put in front
    // of "[rbp]" and why rec + 8 names the second QWORD of the record.
    const int64_t slot = g64_NewFrameSlot(8, 8);
    const int64_t rec = g64_NewFrameSlot(24, 8);
    const std::string slotMem = "QWORD PTR " + g64_Dec(slot) + "[rbp]";
    const std::string fieldMem = "QWORD PTR " + g64_Dec(rec + 8) + "[rbp]";
    g64_WriteLine("mov r11, " + slotMem, G64_WRITE_RAW);
    g64_WriteLine("mov r8, " + fieldMem, G64_WRITE_RAW);
    g64_WriteLine("lea r10, " + g64_Dec(rec) + "[rbp]", G64_WRITE_RAW);
    // r10 holds rbp + rec, so 8[r10] is the very field that r8 was loaded from, under another
    // name. From here on r8 is out of date, while r11 still matches its slot.
    g64_WriteLine("mov QWORD PTR 8[r10], 5", G64_WRITE_RAW);
    g64_WriteLine("mov r11, " + slotMem, G64_WRITE_RAW);
    g64_WriteLine("mov r8, " + fieldMem, G64_WRITE_RAW);
    // Uses both registers, so neither of the repeated loads can be dropped merely because nobody
    // reads its result.
    g64_WriteLine("mov QWORD PTR [r11], r8", G64_WRITE_RAW);
    end(p);
    const std::string load = "   mov r11, " + slotMem + "\n";
    const size_t first = procs().find(load);
    // The first search has to succeed and the second has to fail, so the test notices a load that
    // is missing altogether as well as one that is still repeated.
    EXPECT_TRUE(first != std::string::npos && procs().find(load, first + 1) == std::string::npos)
        << "the slot is outside the record: loaded once\n"
        << procs();
    // Only the second load of the field can match, since the first one is followed by the lea. It
    // stands directly before the store because the repeated load of r11 between them is gone.
    EXPECT_NE(procs().find("   mov r8, " + fieldMem + "\n   mov QWORD PTR [r11], r8\n"), std::string::npos)
        << "the field was written through the record's address\n"
        << procs();
}

// Slots of a body kept in registers: a counter and a DOUBLE of a loop, not
// a slot whose address is taken; with a call in the loop, a callee-saved
// register saved by the frame, and the xmm register stored around the call.
TEST_F(G64BodyPassTest, SlotsOfALoopAreKeptInRegisters) {
    // The two runs differ only in one line of the loop, a call or a nop, so any difference in the
    // registers chosen comes from the call.
    for (const bool withCall : {false, true}) {
        SYMBOL* p = begin(withCall ? "KEPTCALL" : "KEPT");
        const std::string n = g64_Dec(g64_NewFrameSlot(4, 4)) + "[rbp]";
        const std::string d = g64_Dec(g64_NewFrameSlot(8, 8)) + "[rbp]";
        const std::string a = g64_Dec(g64_NewFrameSlot(4, 4)) + "[rbp]";
        // The loop reaches from .L_1 to the jl. n and d are only ever named directly, while the
        // lea takes the address of a, which a store then uses. Some elements are wrapped in
        // std::string because a braced list in a range-for needs one type for all its elements,
        // and a bare literal would be a const char pointer.
        for (const std::string& l : {"mov DWORD PTR " + n + ", 0", std::string(".L_1:"), "inc DWORD PTR " + n,
                                     "movsd xmm0, QWORD PTR " + d, "addsd xmm0, QWORD PTR " + d,
                                     "movsd QWORD PTR " + d + ", xmm0", std::string(withCall ? "call f" : "nop"),
                                     "inc DWORD PTR " + a, "lea r11, " + a, std::string("mov DWORD PTR [r11], 3"),
                                     "cmp DWORD PTR " + n + ", 10", std::string("jl .L_1")})
            g64_WriteLine(l, G64_WRITE_RAW);
        end(p);
        const std::string t = procs();
        // A call may destroy r9 but has to preserve r15 under the System V convention, so the
        // counter can live across the call only in a register of the second kind. Without a call
        // r9 is the cheaper choice, as nobody has to save it.
        const std::string counter = withCall ? "r15d" : "r9d";
        // The load and the store of d turn into copies from and to xmm8, and the memory operand of
        // addsd becomes the register itself. The label stays between the first write and the loop,
        // so the register is set once before the loop is entered.
        EXPECT_NE(t.find("   mov " + counter + ", 0\n   .L_1:\n   inc " + counter + "\n   movaps xmm0, xmm8\n"
                         "   addsd xmm0, xmm8\n   movaps xmm8, xmm0\n"),
                  std::string::npos)
            << t;
        // The store through r11 changes a in memory; a copy in a register would miss it, so the
        // inc must go on working on the slot.
        EXPECT_NE(t.find("   inc DWORD PTR " + a + "\n"), std::string::npos) << "its address is taken\n" << t;
        EXPECT_NE(t.find("   cmp " + counter + ", 10\n"), std::string::npos) << t;
        if (withCall) {
            // r15 belongs to the caller, so its old value is stored in the frame and, as the next
            // check shows, loaded back from the same place. The two blanks after mov in that load
            // are part of the expected text.
            EXPECT_NE(t.find("   mov QWORD PTR -40[rbp], r15\n"), std::string::npos) << t;
            EXPECT_NE(t.find("   mov  r15, QWORD PTR -40[rbp]\n"), std::string::npos) << t;
            // The System V convention has no xmm register that survives a call. The value
            // therefore goes back to its own slot d before the call and is fetched again after it,
            // unlike the counter, which simply stays in r15.
            EXPECT_NE(t.find("   movsd QWORD PTR " + d + ", xmm8\n   call f\n   movq xmm8, QWORD PTR " + d + "\n"),
                      std::string::npos)
                << t;
        } else {
            // Searches for the bare name, so neither a use of the register nor a save or restore
            // of it in the frame can slip through.
            EXPECT_EQ(t.find("r15"), std::string::npos) << "nothing called: no register to save\n" << t;
        }
    }
}

// A procedure that calls nothing keeps a parameter in the register it
// arrived in, with no register to save.
TEST_F(G64BodyPassTest, ALeafKeepsAParameterInItsRegister) {
    // rdi carries the first integer or pointer argument, and without a call nothing in the body
    // needs rdi for an argument of its own.
    SYMBOL* p = begin("LEAF");
    const std::string q = g64_Dec(g64_NewFrameSlot(8, 8)) + "[rbp]";
    // The first line stores the argument in its slot, and the loop reads the slot twice. The inc
    // goes through the pointer that was the argument; as the address of the slot is never taken,
    // it cannot change the slot.
    for (const std::string& l : {"mov QWORD PTR " + q + ", rdi", std::string(".L_1:"), "mov r11, QWORD PTR " + q,
                                 std::string("inc QWORD PTR [r11]"), "cmp QWORD PTR " + q + ", 0", std::string("jne .L_1")})
        g64_WriteLine(l, G64_WRITE_RAW);
    end(p);
    const std::string t = procs();
    // With the slot replaced by rdi, the store turns into a move of rdi onto itself, which is
    // commented out with #24. The load and the compare in the loop read rdi directly.
    EXPECT_NE(t.find("#24mov rdi, rdi\n   .L_1:\n   mov r11, rdi\n   inc QWORD PTR [r11]\n   cmp rdi, 0\n"),
              std::string::npos)
        << t;
    // Frame slots have negative displacements, so this finds any QWORD access left in the frame, a
    // saved register as well as the parameter. The access through [r11] does not match.
    EXPECT_EQ(t.find("QWORD PTR -"), std::string::npos) << t;
}

// A store that the next lines write again before anything reads it is
// left out; not one read first, nor one whose object's address is taken
// before it is written again.
TEST_F(G64BodyPassTest, AStoreWrittenAgainUnreadIsLeftOut) {
    // Three slots are cleared and then written again, with something different in between each
    // time: an unrelated load, a read of the slot itself, and a lea of its address. Only the first
    // clearing may go.
    SYMBOL* p = begin("CLEARED");
    const int64_t rec = g64_NewFrameSlot(16, 8);
    // r0 and r8 are memory operands here, the two halves of the record, and not registers.
    const std::string r0 = "QWORD PTR " + g64_Dec(rec) + "[rbp]", r8 = "QWORD PTR " + g64_Dec(rec + 8) + "[rbp]";
    const std::string o = "QWORD PTR " + g64_Dec(g64_NewFrameSlot(8, 8)) + "[rbp]";
    // The displacement is kept as a number as well, because the lea needs the address without the
    // size in front.
    const int64_t qs = g64_NewFrameSlot(8, 8);
    const std::string q = "QWORD PTR " + g64_Dec(qs) + "[rbp]";
    // The load through r11 comes before the record's address is first taken, so it cannot read the
    // first half and does not save its clearing. The second half is read into rax before it is
    // written again. For q the lea stands between the two stores, and that alone keeps the first,
    // although no line between them reads q.
    for (const std::string& l :
         {"mov " + r0 + ", 0", "mov " + r8 + ", 0", "mov r11, " + o, std::string("movsd xmm0, QWORD PTR 0[r11]"),
          "movsd " + r0 + ", xmm0", "mov rax, " + r8, "mov " + r8 + ", rax", "lea rdi, " + g64_Dec(rec) + "[rbp]",
          std::string("call f"), "mov " + q + ", 0", "lea rsi, " + g64_Dec(qs) + "[rbp]", "mov " + q + ", 1",
          std::string("call f")})
        g64_WriteLine(l, G64_WRITE_RAW);
    end(p);
    const std::string t = procs();
    // A store left out stays in the text as a comment, with #26 after the indentation.
    EXPECT_NE(t.find("   #26mov " + r0 + ", 0\n"), std::string::npos) << t;
    EXPECT_NE(t.find("   mov " + r8 + ", 0\n"), std::string::npos) << "read before it is written again\n" << t;
    // The three blanks directly before mov are what tells a live store from one that was commented
    // out.
    EXPECT_NE(t.find("   mov " + q + ", 0\n"), std::string::npos) << "its address is taken first\n" << t;
}

// At -O 0 only the pairs are merged: a repeated load stays and no slot
// goes into a register.
TEST_F(G64PeepTest, MinusO0MergesPairsOnly) {
    // The set-up is not overridden to raise the level, so the passes over the whole body should
    // not touch these lines.
    SYMBOL* p = begin("FAST");
    const std::string n = "DWORD PTR " + g64_Dec(g64_NewFrameSlot(4, 4)) + "[rbp]";
    // A loop over one counter, as in SlotsOfALoopAreKeptInRegisters, with the same load twice in a
    // row: work for both the register pass and the removal of repeated loads if they ran.
    for (const std::string& l : {"mov " + n + ", 0", std::string(".L_1:"), "mov eax, " + n, "mov eax, " + n,
                                 "inc " + n, "cmp " + n + ", 10", std::string("jl .L_1")})
        g64_WriteLine(l, G64_WRITE_RAW);
    // These two go through the default way of writing and form a pair, to show that merging pairs
    // is not switched off along with the passes.
    g64_WriteLine("mov r11, QWORD PTR -8[rbp]");
    g64_WriteLine("mov rcx, r11");
    end(p);
    const std::string t = procs();
    // One search covers both: the second load is still there, and the inc still names the slot and
    // not a register.
    EXPECT_NE(t.find("   mov eax, " + n + "\n   mov eax, " + n + "\n   inc " + n + "\n"), std::string::npos) << t;
    EXPECT_NE(t.find("   mov rcx, QWORD PTR -8[rbp] #Optim 6\n"), std::string::npos) << t;
}

TEST_F(G64PeepTest, LinesEndingInNoAreNotOptimised) {
    SYMBOL* p = begin("NOOPT");
    // Without the "#NO" this is the pair that GeneratedLinesOfABodyAreMergedAtItsEnd sees merged.
    // Marking the first line is enough to keep the second as it is too.
    g64_WriteLine("mov r11, QWORD PTR -8[rbp] #NO");
    g64_WriteLine("mov rcx, r11");
    end(p);
    // Searches for "Optim" and not for "#", which the marker in the input contains itself.
    EXPECT_EQ(procs().find("Optim"), std::string::npos) << procs();
}

TEST_F(G64PeepTest, TheSwitchLeavesTheTextUnoptimised) {
    // The switch is read when a module is begun, so it has to be set before BeginOutput and the
    // module that the set-up began has to be begun anew.
    coreEnv.noPeephole = true;
    // As in startBackend, this keeps the new module in memory, without an output file, and is
    // needed only during BeginOutput.
    core_SetOption(CORE_OPT_PPONLY, 1);
    g64_Backend.BeginOutput();
    core_SetOption(CORE_OPT_PPONLY, 0);
    // Put back before any line is written. That the text still comes out unoptimised shows that
    // the setting was taken over at BeginOutput, and the global is clean again for the tests that
    // follow.
    coreEnv.noPeephole = false;
    SYMBOL* p = begin("PLAIN");
    g64_WriteLine("mov r11, QWORD PTR -8[rbp]");
    g64_WriteLine("mov rcx, r11");
    // A self move needs no partner to be commented out, so this covers the patterns of a single
    // line beside the pair above.
    g64_WriteLine("mov rax, rax");
    end(p);
    // No "#" at all is stricter than a search for "Optim": it also rules out the markers on lines
    // taken out, and it holds for the prologue and epilogue as well.
    EXPECT_EQ(procs().find('#'), std::string::npos) << procs();
    EXPECT_NE(procs().find("   mov r11, QWORD PTR -8[rbp]\n   mov rcx, r11\n   mov rax, rax\n"), std::string::npos)
        << procs();
}

}  // namespace
