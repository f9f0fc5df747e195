' Particles: an array of records moved and bounced by their methods
type particle
    as double x, y, vx, vy
    declare sub move(byval dt as double)
    declare function energy() as double
end type

sub particle.move(byval dt as double)
    vy -= 9.81 * dt
    x += vx * dt
    y += vy * dt
    if x < 0 then x = -x : vx = -vx
    if x > 100 then x = 200 - x : vx = -vx
    if y < 0 then y = -y : vy = -vy * 0.9
end sub

function particle.energy() as double
    return 0.5 * (vx * vx + vy * vy) + 9.81 * y
end function

const COUNT = 1000
dim shared ps(0 to COUNT - 1) as particle
dim as long i, round
for i = 0 to COUNT - 1
    ps(i).x = (i * 37) mod 100
    ps(i).y = 10 + (i mod 50)
    ps(i).vx = ((i * 13) mod 21) - 10
    ps(i).vy = 0
next
dim as double total
for round = 1 to 100000
    for i = 0 to COUNT - 1
        ps(i).move(0.001)
    next
next
for i = 0 to COUNT - 1
    total += ps(i).energy()
next
print using "##########.####"; total
