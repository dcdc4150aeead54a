local M = {}
local mt = { __index = function(t, k) return rawget(M, k) end }
local handler; handler = function(ev) end
M.log[level:lower()] = function() end
local parts = vim.tbl_filter(function(p) return p ~= "" end, list)
--[==[
function M.disabled()
]==]
function M.setup(opts)
  opts.on_attach = opts.on_attach or function() end
end
return M
