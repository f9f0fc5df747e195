sub
type:=
