' Recursion
function fib(byval n as longint) as longint
    if n < 2 then return n
    return fib(n - 1) + fib(n - 2)
end function
print fib(38)
