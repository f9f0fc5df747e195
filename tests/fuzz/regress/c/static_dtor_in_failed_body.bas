' A STATIC record with a destructor in a body that fails: its destructor list is freed
type R
    declare destructor()
end type
destructor R()
end destructor
sub s()
    static r as R
    x = 
end sub
