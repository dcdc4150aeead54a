function foo(a)
function M.bar(x)
local baz = function (y)
t.f = function() end
x = 1 -- not a function
-- function commented()
  -- function alsocommented()
return function(a) g(b) end
function M.set(v) x = v end
local function helper(z)
function M:method(self)
if a == b then return function() end end
callback(function (e) end)
print("x") function later() end
local n = 5 local function_name = 3
function
function noparen
  obj.handler = function(ev)
if type(t) == "function" then error(x) end
print('-- not a comment') function later2() end
print("a \" function b(") function real(x) end
local a,	b = function() end
