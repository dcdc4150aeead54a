/* REXX: report disk usage */
parse arg dir
if dir = '' then dir = '.'
call report dir
exit 0

report: procedure
  parse arg where
  say 'Usage of' where
  call helper.1 where
  return

helper.1:
  say 'helper' arg(1)
  return

error_exit: say 'failed'; exit 1
