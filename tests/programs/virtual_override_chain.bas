' A method that overrides a virtual method is virtual itself: an override of
' an override is dispatched through every base type's pointer.
type A extends object
  declare virtual sub who()
  declare abstract function num() as integer
  declare virtual destructor()
end type
type B extends A
  declare sub who() override
  declare function num() as integer override
  declare destructor()
end type
type C extends B
  declare sub who() override
  declare function num() as integer override
  declare destructor()
end type
type D extends C
  dummy as integer
end type

sub A.who() : print "A.who" : end sub
destructor A() : print "~A" : end destructor
sub B.who() : print "B.who" : end sub
function B.num() as integer : return 2 : end function
destructor B() : print "~B" : end destructor
sub C.who() : print "C.who" : end sub
function C.num() as integer : return 3 : end function
destructor C() : print "~C" : end destructor

sub viaA(byref x as A)
  x.who()
  print x.num()
end sub

dim oc as C
dim pa as A ptr = @oc
dim pb as B ptr = @oc
pa->who()
pb->who()
print pa->num(); pb->num()
viaA(oc)

dim od as D
pb = @od
pb->who()
print pb->num()

dim ob as B
pa = @ob
pa->who()
print pa->num()

print "delete"
dim pd as A ptr = new D
pd->who()
delete pd
print "end"
