' An X pixmap given with the program becomes its icon: the icon's module
' defines zv_program_icon, which points at the pixmap's quoted lines
extern as zstring ptr ptr zv_program_icon alias "zv_program_icon"
print *zv_program_icon[0]
print *zv_program_icon[1]
print *zv_program_icon[4]
