' ON ... GOTO with its full list of 64 labels reaches the last one.
dim i as integer
for i = 63 to 65
  on i goto l1, l2, l3, l4, l5, l6, l7, l8, l9, l10, l11, l12, l13, l14, l15, l16, l17, l18, l19, l20, l21, l22, l23, l24, l25, l26, l27, l28, l29, l30, l31, l32, l33, l34, l35, l36, l37, l38, l39, l40, l41, l42, l43, l44, l45, l46, l47, l48, l49, l50, l51, l52, l53, l54, l55, l56, l57, l58, l59, l60, l61, l62, l63, l64
  print i; " none"
  goto done
l1: print i; " at l1" : goto done
l2: print i; " at l2" : goto done
l3: print i; " at l3" : goto done
l4: print i; " at l4" : goto done
l5: print i; " at l5" : goto done
l6: print i; " at l6" : goto done
l7: print i; " at l7" : goto done
l8: print i; " at l8" : goto done
l9: print i; " at l9" : goto done
l10: print i; " at l10" : goto done
l11: print i; " at l11" : goto done
l12: print i; " at l12" : goto done
l13: print i; " at l13" : goto done
l14: print i; " at l14" : goto done
l15: print i; " at l15" : goto done
l16: print i; " at l16" : goto done
l17: print i; " at l17" : goto done
l18: print i; " at l18" : goto done
l19: print i; " at l19" : goto done
l20: print i; " at l20" : goto done
l21: print i; " at l21" : goto done
l22: print i; " at l22" : goto done
l23: print i; " at l23" : goto done
l24: print i; " at l24" : goto done
l25: print i; " at l25" : goto done
l26: print i; " at l26" : goto done
l27: print i; " at l27" : goto done
l28: print i; " at l28" : goto done
l29: print i; " at l29" : goto done
l30: print i; " at l30" : goto done
l31: print i; " at l31" : goto done
l32: print i; " at l32" : goto done
l33: print i; " at l33" : goto done
l34: print i; " at l34" : goto done
l35: print i; " at l35" : goto done
l36: print i; " at l36" : goto done
l37: print i; " at l37" : goto done
l38: print i; " at l38" : goto done
l39: print i; " at l39" : goto done
l40: print i; " at l40" : goto done
l41: print i; " at l41" : goto done
l42: print i; " at l42" : goto done
l43: print i; " at l43" : goto done
l44: print i; " at l44" : goto done
l45: print i; " at l45" : goto done
l46: print i; " at l46" : goto done
l47: print i; " at l47" : goto done
l48: print i; " at l48" : goto done
l49: print i; " at l49" : goto done
l50: print i; " at l50" : goto done
l51: print i; " at l51" : goto done
l52: print i; " at l52" : goto done
l53: print i; " at l53" : goto done
l54: print i; " at l54" : goto done
l55: print i; " at l55" : goto done
l56: print i; " at l56" : goto done
l57: print i; " at l57" : goto done
l58: print i; " at l58" : goto done
l59: print i; " at l59" : goto done
l60: print i; " at l60" : goto done
l61: print i; " at l61" : goto done
l62: print i; " at l62" : goto done
l63: print i; " at l63" : goto done
l64: print i; " at l64" : goto done
done:
next
