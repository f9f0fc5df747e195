' A variable of a name whose only variable lives in another namespace, with
' another suffix, is error 131.
namespace ns
    dim shared x as string
end namespace
using ns
x% = 1
