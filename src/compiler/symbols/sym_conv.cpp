// Conversion ranking between the numeric types, the score of passing one
// type where another is expected, the const-correctness check between
// pointer types and the compatibility of two procedure types.
#include <cstdlib>
#include <utility>

#include "symbols/sym_proc.hpp"
#include "symbols/symbols.hpp"

namespace {

constexpr int64_t kFirstRanked = DTYPE_BASE_BOOLEAN;   // 1
constexpr int64_t kLastRanked = DTYPE_BASE_DOUBLE;     // 16
constexpr int64_t kRanked = kLastRanked - kFirstRanked + 1;
constexpr int64_t kWorstRank = 10 * (kRanked - 1);

bool isRanked(int64_t base) { return base >= kFirstRanked && base <= kLastRanked; }

// The pairwise rule: -1 when x is the better target for an argument of type
// a, 1 when y is, 0 when no test separates them.
int64_t compareCandidates(DTYPE a, DTYPE x, DTYPE y) {
    auto decide = [](bool px, bool py) -> int64_t {
        if (px && !py) return -1;
        if (py && !px) return 1;
        return 0;
    };
    const DTYPE_INFO& ia = dtype_Info(a);
    const DTYPE_INFO& ix = dtype_Info(x);
    const DTYPE_INFO& iy = dtype_Info(y);
    int64_t r;
    // enum, zstring and wstring sort last for every argument type
    for (int64_t last : {DTYPE_BASE_ENUM, DTYPE_BASE_ZSTRING, DTYPE_BASE_WSTRING})
        if ((r = decide(dtype_Base(x) != last, dtype_Base(y) != last)) != 0) return r;
    if (dtype_Base(a) != DTYPE_BASE_BOOLEAN &&
        (r = decide(dtype_Base(x) != DTYPE_BASE_BOOLEAN, dtype_Base(y) != DTYPE_BASE_BOOLEAN)) != 0)
        return r;
    if ((r = decide(ix.cls == ia.cls, iy.cls == ia.cls)) != 0) return r;
    if ((r = decide(ix.size >= ia.size, iy.size >= ia.size)) != 0) return r;
    int64_t dx = std::llabs(ix.size - ia.size);
    int64_t dy = std::llabs(iy.size - ia.size);
    if (dx != dy) return dx < dy ? -1 : 1;
    if ((r = decide(ix.isSigned == ia.isSigned, iy.isSigned == ia.isSigned)) != 0) return r;
    DTYPE sa = sym_ToSigned(a);
    if ((r = decide(sym_ToSigned(x) == sa, sym_ToSigned(y) == sa)) != 0) return r;
    return decide(sym_ToSigned(x) == DTYPE_BASE_INTEGER, sym_ToSigned(y) == DTYPE_BASE_INTEGER);
}

bool hasConst(DTYPE dt) { return (dt & DTYPE_MASK_CONST) != 0; }

}  // namespace

DTYPE sym_BetterConversion(DTYPE arg, DTYPE first, DTYPE second) {
    return compareCandidates(arg, first, second) > 0 ? second : first;
}

void sym_InitConvTable() {
    for (int64_t a = kFirstRanked; a <= kLastRanked; ++a) {
        DTYPE cand[kRanked];
        for (int64_t k = 0; k < kRanked; ++k) cand[k] = kFirstRanked + k;
        for (int64_t i = 0; i < kRanked - 1; ++i)
            for (int64_t j = i + 1; j < kRanked; ++j)
                if (sym_BetterConversion(a, cand[i], cand[j]) == cand[j]) std::swap(cand[i], cand[j]);
        for (int64_t k = 0; k < kRanked; ++k) symCtx.convPref[a - kFirstRanked][cand[k] - kFirstRanked] = 10 * k;
    }
}

int64_t sym_ConvRank(DTYPE arg, DTYPE param) {
    int64_t a = dtype_Base(arg);
    int64_t p = dtype_Base(param);
    if (!isRanked(a) || !isRanked(p)) return kWorstRank;
    return symCtx.convPref[a - kFirstRanked][p - kFirstRanked];
}

int64_t sym_TypeMatchScore(DTYPE ptype, SYMBOL* psubtype, int64_t mode, DTYPE atype, SYMBOL* asubtype) {
    if (ptype == atype && psubtype == asubtype) return SYM_SCORE_EXACT;
    if (dtype_Ptrs(ptype) != dtype_Ptrs(atype)) return SYM_SCORE_NONE;
    int64_t depth = 0;
    if (!sym_CheckConstAssign(ptype, atype, psubtype, asubtype, mode, depth)) return SYM_SCORE_NONE;
    int64_t pbase = dtype_Base(ptype);
    int64_t abase = dtype_Base(atype);
    if (pbase == abase) {
        if (psubtype == asubtype) return SYM_SCORE_EXACTCLASS + 10 * depth;
        switch (pbase) {
            case DTYPE_BASE_UDT:
                if ((dtype_IsPtr(ptype) || mode == SYM_PARAM_MODE_BYREF) && sym_IsDerivedFrom(asubtype, psubtype) > 0)
                    return SYM_SCORE_CONVERT;
                return SYM_SCORE_NONE;
            case DTYPE_BASE_FUNCTION: {
                int64_t err = 0;
                return sym_CompareProcSignature(psubtype, asubtype, err);
            }
            default: return SYM_SCORE_NONE;
        }
    }
    const DTYPE_INFO& pi = dtypeInfo[pbase];
    const DTYPE_INFO& ai = dtypeInfo[abase];
    if (pi.cls == DTYPE_CLASS_INTEGER && ai.cls == DTYPE_CLASS_INTEGER && pi.size == ai.size)
        return SYM_SCORE_CONVERT - sym_ConvRank(pbase, abase);
    return SYM_SCORE_NONE;
}

bool sym_CheckConstAssign(DTYPE ttype, DTYPE ftype, SYMBOL*, SYMBOL*, int64_t mode, int64_t& depth) {
    depth = 0;
    if ((!hasConst(ttype) && !hasConst(ftype)) || mode == SYM_PARAM_MODE_VARARG) return true;
    int64_t pt = dtype_Ptrs(ttype);
    int64_t pf = dtype_Ptrs(ftype);
    int64_t i = 0;
    int64_t j = pf;
    if (mode == SYM_PARAM_MODE_BYVAL) {
        // the outermost level is a copy
        i = 1;
        depth = pf + 1 + (dtype_IsConstAt(ttype, 0) ? 1 : 0);
    } else if (mode == 0) {
        i = 1;
    } else {
        j = pf + 1;
    }
    for (; i <= pt && i <= pf; ++i, --j) {
        bool ct = dtype_IsConstAt(ttype, i);
        bool cf = dtype_IsConstAt(ftype, i);
        if (ct == cf && j > depth) depth = j;
        if (cf && !ct) return false;
    }
    return true;
}

bool sym_CheckConstAssignEx(DTYPE ttype, DTYPE ftype, SYMBOL* tsubtype, SYMBOL* fsubtype, int64_t mode,
                            int64_t& depth, int64_t& warning) {
    warning = 0;
    if (!sym_CheckConstAssign(ttype, ftype, tsubtype, fsubtype, mode, depth)) return false;
    if (dtype_Base(ttype) == DTYPE_BASE_FUNCTION && dtype_Base(ftype) == DTYPE_BASE_FUNCTION)
        return sym_MatchProcPtrTypes(ttype, ftype, tsubtype, fsubtype, mode, depth, warning);
    return true;
}

bool sym_MatchProcPtrTypes(DTYPE, DTYPE, SYMBOL* tproc, SYMBOL* fproc, int64_t, int64_t& depth,
                           int64_t& warning) {
    warning = 0;
    if (tproc == fproc) return true;
    if (!tproc || !fproc || tproc->cls != SYMBOL_CLASS_PROC || fproc->cls != SYMBOL_CLASS_PROC) {
        warning = 41;
        return false;
    }
    bool tbyref = (tproc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    bool fbyref = (fproc->pattrib & SYM_PROC_FLAGS_RETURNSBYREF) != 0;
    int64_t rmode = tbyref ? SYM_PARAM_MODE_BYREF : SYM_PARAM_MODE_BYVAL;
    if (sym_TypeMatchScore(tproc->dtype, tproc->subtype, rmode, fproc->dtype, fproc->subtype) == 0) {
        warning = 41;   // Return type mismatch
        return false;
    }
    if (tbyref != fbyref) {
        warning = 28;   // Return method mismatch
        return false;
    }
    if (tproc->proc.callconv != fproc->proc.callconv) {
        warning = 42;   // Calling convention mismatch
        return false;
    }
    if (tproc->proc.paramcount != fproc->proc.paramcount) {
        warning = 43;   // Argument count mismatch
        return false;
    }
    // the source's parameter receives what the target's caller passes
    for (SYMBOL *tp = tproc->proc.params.head, *fp = fproc->proc.params.head; tp && fp; tp = tp->next, fp = fp->next) {
        if (!sym_CheckConstAssignEx(fp->dtype, tp->dtype, fp->subtype, tp->subtype, tp->param.mode, depth, warning))
            return false;
    }
    return true;
}
