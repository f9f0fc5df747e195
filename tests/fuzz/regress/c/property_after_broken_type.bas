type Outer
= d
end
property Outer
