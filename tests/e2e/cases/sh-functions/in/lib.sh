#!/bin/sh
foo()
foo2 () {
  bar ( ) echo text
foo3 (x)
function baz
function baz2 {
function baz3()
functionbaz4
# hidden() {
  # indented() {
_under() {
9lives() {
function foo-bar {
foo.bar() {
  self.close()
lib::init() {
function  spaced {
echo foo()
main () {
function deploy.all()
  os.path.join(a, b)
release.v2 () (
