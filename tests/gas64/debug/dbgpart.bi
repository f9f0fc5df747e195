' A procedure from an included file.
function twice(byval n as long) as long
    dim doubled as long
    doubled = n * 2
    return doubled
end function
