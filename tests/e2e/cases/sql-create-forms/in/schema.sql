-- a PostgreSQL schema with the CREATE forms of today
CREATE EXTENSION IF NOT EXISTS pgcrypto;
CREATE SCHEMA IF NOT EXISTS app;
CREATE SCHEMA AUTHORIZATION admin;
CREATE TABLE IF NOT EXISTS app.users (
    id bigint PRIMARY KEY,
    email text NOT NULL
);
CREATE UNLOGGED TABLE IF NOT EXISTS hits (n int);
CREATE TABLE users_archive AS SELECT * FROM app.users;
CREATE TABLE hits_2026 PARTITION OF hits FOR VALUES FROM (1) TO (9);
ALTER TABLE hits ADD COLUMN ts timestamptz;
CREATE TYPE mood AS ENUM ('sad', 'ok', 'happy');
CREATE TYPE point2 AS (x float8, y float8);
CREATE TYPE floatrange AS RANGE (subtype = float8);
CREATE DOMAIN email_address AS text CHECK (VALUE ~ '@');
CREATE SEQUENCE IF NOT EXISTS order_ids START 100;
CREATE OR REPLACE VIEW active_users AS SELECT * FROM app.users;
CREATE MATERIALIZED VIEW IF NOT EXISTS daily_hits AS SELECT count(*) FROM hits;
CREATE UNIQUE INDEX CONCURRENTLY IF NOT EXISTS users_email ON ONLY app.users (email);
CREATE OR REPLACE FUNCTION touch() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  CREATE TABLE not_here (x int);
  RETURN NEW;
END $$;
CREATE OR REPLACE TRIGGER users_touch BEFORE UPDATE ON app.users
    FOR EACH ROW EXECUTE FUNCTION touch();
CREATE AGGREGATE array_cat_agg (anycompatiblearray) (sfunc = array_cat, stype = anycompatiblearray);
CREATE CAST (mood AS text) WITH FUNCTION mood_text(mood);
DROP TABLE IF EXISTS gone;
