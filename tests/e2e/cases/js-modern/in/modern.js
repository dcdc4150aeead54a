#!/usr/bin/env node
'use strict'
import { readFile } from 'node:fs'
export function exported(a) {}
export default function defaultNamed() {}
export async function asyncExported() {}
async function fetchAll() {}
function* counter() {}
async function* stream() {}
const arrow = (a, b) => a + b
let single = x => x * 2
var asyncArrow = async () => {}
const fnExpr = function () {}
const Klass = class Named {}
export const answer = 42
export class Shape extends Base {
  #secret = 1
  static count = 0
  constructor(w) { super(); this.w = w }
  get width() { return this.w }
  set width(v) { this.w = v }
  static create() { return new Shape(1) }
  async load() {}
  *items() {}
  #hidden() {}
  handler = () => {}
}
module.exports = View
function parseArgs (args) {}
const path = `a/${dir}/${name}` / 2
const tpl = `${a}/${b ? `${c}/x` : '/'}`
function afterTemplate() {}
const re = /[/}]`/g, ratio = total / 3 / 4
function afterRegex() {}
var Legacy = (function (_super) {
  function Legacy() { _super.call(this) }
  Legacy.prototype.render = function () {}
  return Legacy
}(Base))
const api = {
  list() {},
  get size() { return 0 },
  remove: function () {},
  add: (x) => x,
  nested: { deep() {} },
  plain: 1,
}
exports.helper = function () {}
const big = 1_000_000n, obj = a?.b ?? c, spread = { ...api }
